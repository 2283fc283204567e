#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/sweep/sweep_journal.h"
#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_runner.h"
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

// What sweep.json holds beside the table, so that a result can be cited and run again.
struct SweepRecord {
    std::vector<std::string> commandLine;  // every argument as given, the program's name first
    std::string workingFolder;             // where relative names are read from
    std::string date;                      // UTC, ISO 8601, to the second
    struct Picture {
        std::string file;  // as in sweep.csv
        bool read = false;
        std::string sha256;  // of the file's bytes, in hex; empty when it was not read
    };
    std::vector<Picture> pictures;  // in the order of the sweep
    // Entries of the swept folders that are no picture files by kind, with why.
    std::vector<LeftOutEntry> leftOut;
};

// "2026-12-22T10:13:19Z".
std::string utcDate(std::chrono::system_clock::time_point when);

// The SHA-256 of a file's bytes in hex, empty when it cannot be read.
using FileDigest = std::function<std::string(const std::string& path)>;

// The record of a finished sweep: the pictures it was given, each marked read or skipped
// by the rows it has, and the digest of every file that was read.
SweepRecord sweepRecord(const std::vector<std::string>& commandLine,
                        const std::vector<std::string>& pictures, const SweepOutcome& outcome,
                        const FileDigest& sha256Of);

// The record of the pictures at `held` (positions in identity.pictures, in order) of which
// `finished` holds those done so far, with the digests they were read with.
SweepRecord sweepRecordOf(const std::vector<std::string>& commandLine,
                          const SweepIdentity& identity, const std::vector<std::size_t>& held,
                          const std::map<std::size_t, FinishedPicture>& finished);

// The whole of sweep.json: the version, the record and the grid of the request; with
// --codecs also the summary of the table's rows (sweep_summary.h).
std::string sweepJson(const SweepRecord& record, const SweepOptions& request,
                      const std::vector<PlotRow>& rows = {});

}  // namespace wavebench
