#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/sweep/sweep_files.h"
#include "frontend/sweep/sweep_journal.h"
#include "frontend/sweep/sweep_options.h"

namespace wavebench {

// Every shard of one sweep, each finished, read from their folders' journals.
struct MergedSweep {
    SweepIdentity identity;
    SweepOptions options;  // as the shards' journals name them
    std::vector<SweepSetting> grid;
    unsigned shards = 0;
    std::map<std::size_t, FinishedPicture> finished;  // every picture, by position
};

// Throws UsageError before any work for folders that are not all the shards of one sweep,
// each shard once, every picture finished in its shard.
MergedSweep readShards(const std::vector<std::string>& shardDirs);

struct MergeEnding {
    std::optional<std::string> failure;  // what could not be written
    SweepFilePaths paths;
    std::size_t readable = 0, skipped = 0;
};

// Writes into `outDir` what one sweep over all the pictures leaves, its journal too.
MergeEnding writeMerged(const MergedSweep& merged, const std::string& outDir,
                        const std::vector<std::string>& commandLine, const SweepOutputTools& tools);

}  // namespace wavebench
