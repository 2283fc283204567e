/*
 * Joins the journals of a sweep's shards into one sweep and writes its outputs into a folder,
 * measuring nothing again. readShards does the checking and throws UsageError when the shards do
 * not make up one finished sweep; writeMerged takes its result and reports trouble through the
 * ending's failure instead.
 */
#include "frontend/sweep/sweep_merge.h"

#include <utility>

#include "frontend/files/whole_file.h"
#include "frontend/steps/usage.h"
#include "frontend/sweep/sweep_folder_lock.h"
#include "frontend/sweep/sweep_record.h"
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

namespace {

std::vector<SweepJournal> shardJournals(const std::vector<std::string>& shardDirs) {
    std::vector<SweepJournal> shards;
    for (const std::string& dir : shardDirs) {
        // A file that cannot be read counts as an empty reading, so it ends in the same message as
        // a text that is no journal. The fault is tested first because a damaged journal also
        // comes without a journal.
        const std::optional<std::string> text = readJournalText(sweepFilesIn(dir).journal);
        JournalReading reading = text ? readJournal(*text) : JournalReading{};
        if (!reading.fault.empty()) {
            throw UsageError("\"" + sweepFilesIn(dir).journal + "\" " + reading.fault);
        }
        std::optional<SweepJournal>& journal = reading.journal;
        if (!journal) {
            throw UsageError("\"" + dir + "\" holds no sweep journal (sweep.journal, which a " +
                             "sweep writes into its --out folder)");
        }
        shards.push_back(std::move(*journal));
    }
    return shards;
}

// Each shard of the first one's sweep given once.
void requireEveryShardOnce(const std::vector<SweepJournal>& shards) {
    // Needs at least one journal, as the first sets what the others are compared with.
    const unsigned count = shards.front().shard.count;
    // One place more than there are shards, because shard numbers start at 1.
    std::vector<int> given(count + 1, 0);
    for (const SweepJournal& shard : shards) {
        if (shard.identity != shards.front().identity || shard.shard.count != count) {
            throw UsageError(
                "the folders hold shards of different sweeps (other pictures, "
                "settings or number of shards)");
        }
        // The index fits: readJournal takes it through parseShard, which keeps it within 1 to
        // count, and the count was compared just above.
        ++given[shard.shard.index];
    }
    for (unsigned i = 1; i <= count; ++i) {
        // With 1/3, 3/3 and 3/3 given, the counts for 1 to 3 are 1, 0 and 2, and the missing shard
        // 2 is reported first.
        if (given[i] != 1) {
            throw UsageError("shard " + std::to_string(i) + "/" + std::to_string(count) +
                             (given[i] == 0 ? " is missing" : " is given more than once"));
        }
    }
}

std::vector<std::size_t> allPictures(const MergedSweep& merged) {
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < merged.identity.pictures.size(); ++i) all.push_back(i);
    return all;
}

}  // namespace

MergedSweep readShards(const std::vector<std::string>& shardDirs) {
    std::vector<SweepJournal> shards = shardJournals(shardDirs);
    requireEveryShardOnce(shards);
    MergedSweep merged;
    merged.identity = shards.front().identity;
    merged.shards = shards.front().shard.count;
    merged.options = readSweepOptions({"merged"}, merged.identity.options);
    merged.grid = sweepGrid(merged.options);
    // Moves the records over without copying them; a record whose index is already present stays
    // behind in its shard.
    for (SweepJournal& shard : shards) merged.finished.merge(shard.finished);
    for (std::size_t i = 0; i < merged.identity.pictures.size(); ++i) {
        // A picture is finished when it was skipped or has one row for each setting of the grid.
        // readJournal only compares the rows with the number the journal itself gives.
        const auto found = merged.finished.find(i);
        if (found == merged.finished.end() ||
            (!found->second.skipped && found->second.rows.size() != merged.grid.size())) {
            throw UsageError("\"" + merged.identity.pictures[i] +
                             "\" is not finished in its shard (go on with that shard's sweep "
                             "and --resume)");
        }
    }
    return merged;
}

MergeEnding writeMerged(const MergedSweep& merged, const std::string& outDir,
                        const std::vector<std::string>& commandLine,
                        const SweepOutputTools& tools) {
    MergeEnding ending;
    ending.paths = sweepFilesIn(outDir);
    // Lives to the end of the function, so the folder stays held through the last write.
    std::optional<SweepFolderLock> lock;
    if ((ending.failure = takeSweepFolder(outDir, lock))) return ending;

    // The default share is 1/1, so the result reads back as the journal of an unsplit sweep, with
    // its records by ascending index.
    std::string journal = journalHeader(merged.identity, SweepShard{});
    for (const auto& [index, picture] : merged.finished) journal += journalRecord(index, picture);
    const std::vector<std::size_t> all = allPictures(merged);
    const SweepTable table = sweepTable(merged.identity, all, merged.finished, merged.grid,
                                        sweepFigureSet(merged.options));
    ending.readable = table.pictures.size() - table.skipped;
    ending.skipped = table.skipped;
    const SweepRecord record = sweepRecordOf(commandLine, merged.identity, all, merged.finished);
    ending.failure = writeSweepFiles(ending.paths, table, record, merged.options, tools.plotPng);
    // The journal goes in only once the other three files are written.
    if (!ending.failure) ending.failure = writeFileWhole(ending.paths.journal, journal);
    return ending;
}

}  // namespace wavebench
