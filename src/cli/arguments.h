#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "frontend/steps/picture_region.h"
#include "frontend/steps/steps.h"
#include "frontend/sweep/folder_sweep.h"
#include "frontend/sweep/sweep_journal.h"
#include "frontend/sweep/sweep_options.h"

namespace wavebench {

struct RunRequest {
    Mode mode = Mode::Run;
    std::string picture;
    std::vector<Step> steps;
    std::string outDir;
    bool diff = false;                    // also write diff.png, |PictureF - Picture1| amplified
    std::optional<PictureRegion> region;  // cut out of the picture before the steps
};

// Reads `PICTURE [STEP ...] --out DIR [--diff] [--region X,Y|centre]` (or --help, --version) by the
// rules of splitCommandLine. Throws UsageError.
RunRequest parseArguments(const std::vector<std::string>& arguments);

// A sweep as the twin's command line asks for it: the sweep itself and where its files go.
struct SweepRequest : FolderSweepOptions {
    Mode mode = Mode::Run;
};

// Reads the arguments that follow "sweep":
//   INPUT ... --out DIR [--thresholds LIST] [--thresholds-cr|-y|-cb LIST]
//   [--counts CR,Y,CB ...] [--jobs N] [--plot rate|zeroed] [--files LIST] [--shard I/N]
//   [--resume]    (or --help, --version)
// by the rules of splitCommandLine, the values by readSweepOptions. --files LIST adds the
// names of a file, one a line ("-": standard input), after those on the line. Throws
// UsageError.
SweepRequest parseSweepArguments(const std::vector<std::string>& arguments);

// `encode PICTURE [FIELD=TEXT ...] --out FILE`: the whole cycle with those settings, then
// the coefficient file of its rounded planes; or `encode PICTURE --lab CONFIG --out FILE`:
// the codec lab's file of the picture in that configuration.
struct EncodeRequest {
    Mode mode = Mode::Run;
    std::string picture;
    std::vector<Step> steps;  // the settings, then the whole cycle; none with --lab
    std::string outFile;
    std::optional<std::string> lab;  // the lab's configuration, checked
};
EncodeRequest parseEncodeArguments(const std::vector<std::string>& arguments);

// `decode FILE --out DIR`: the workbench rebuilt from a coefficient file, written as a plain
// run writes it.
struct DecodeRequest {
    Mode mode = Mode::Run;
    std::string file;
    std::string outDir;
};
DecodeRequest parseDecodeArguments(const std::vector<std::string>& arguments);

// `merge OUT SHARD_DIR ...`: the shards of one sweep put together into OUT.
struct MergeRequest {
    Mode mode = Mode::Run;
    std::string outDir;
    std::vector<std::string> shardDirs;
};
MergeRequest parseMergeArguments(const std::vector<std::string>& arguments);

// The whole command line after the program's name: `sweep ...`, `merge ...`, `encode ...`,
// `decode ...`, or else the plain run.
using TwinRequest =
    std::variant<RunRequest, SweepRequest, MergeRequest, EncodeRequest, DecodeRequest>;
TwinRequest parseTwinArguments(const std::vector<std::string>& arguments);
Mode modeOf(const TwinRequest& request);
// What --help prints for the request: the sweep's own help after `sweep`, else the whole.
std::string helpOf(const TwinRequest& request);

}  // namespace wavebench
