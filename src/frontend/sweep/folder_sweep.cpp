/*
 * Runs a sweep whose progress is kept in a journal, so that a later run can go on from it. The
 * constructor settles the pictures, the grid and the shard's share; open() must follow, because
 * record() and finish() use the journal it opens. Then run(), or a caller's own calls of record(),
 * adds pictures, and finish() writes the output files. They share finished_, keyed by position in
 * identity_.pictures: resuming and record() fill it, run() reads it to pass over work already
 * done, and finish() builds the table from it.
 */
#include "frontend/sweep/folder_sweep.h"

#include <filesystem>
#include <mutex>
#include <utility>

#include "frontend/files/whole_file.h"
#include "frontend/steps/printable.h"
#include "frontend/sweep/sweep_record.h"
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

namespace fs = std::filesystem;

namespace {

// Takes the stage gathered so far, so its earlier notices stay and the error goes in as the last
// one.
SweepStage failedWith(SweepStage stage, SweepStatus status, std::string message) {
    stage.notices.push_back({SweepNotice::Kind::Error, std::move(message)});
    stage.status = status;
    return stage;
}

}  // namespace

FolderSweep::FolderSweep(const FolderSweepOptions& options, std::vector<std::string> commandLine,
                         SweepOutputTools tools)
    : options_(options),
      commandLine_(std::move(commandLine)),
      tools_(std::move(tools)),
      paths_(sweepFilesIn(options.outDir)) {
    identity_.pictures = sweepPictures(options_.inputs, identity_.leftOut);
    identity_.options = options_.given;
    grid_ = sweepGrid(options_);
    // held_ keeps positions in the full list, not in the shard: of five pictures, a shard with the
    // second and fifth has {1, 4}. The journal and finished_ use the same numbering.
    for (std::size_t i = 0; i < identity_.pictures.size(); ++i) {
        if (options_.shard.holds(identity_.pictures[i])) held_.push_back(i);
    }
}

// The journal is cut only after its identity and shard have matched, so a refusal leaves the file
// as it was.
SweepStage FolderSweep::resumeFromJournal() {
    SweepStage stage;
    const std::optional<std::string> text = readJournalText(paths_.journal);
    // With no journal to read, resumed_ stays false and open() writes a new header as for a fresh
    // sweep.
    if (!text) {
        stage.notices.push_back(
            {SweepNotice::Kind::Note, "nothing to resume in \"" + printable(options_.outDir) +
                                          "\"; the sweep starts from the beginning"});
        return stage;
    }
    const JournalReading reading = readJournal(*text);
    // A reading with neither a journal nor a fault passes this test and is refused by the next
    // one.
    if (!reading.journal && !reading.fault.empty()) {
        return failedWith(std::move(stage), SweepStatus::Refused,
                          "\"" + paths_.journal + "\" " + reading.fault +
                              "; run without --resume to start this sweep afresh");
    }
    const std::optional<SweepJournal>& journal = reading.journal;
    if (!journal || journal->identity != identity_ || journal->shard != options_.shard) {
        return failedWith(std::move(stage), SweepStatus::Refused,
                          "\"" + paths_.journal +
                              "\" is the journal of another sweep (other pictures, settings or "
                              "shard); run without --resume to start this one afresh");
    }
    if (std::optional<std::string> failed = cutJournalTo(paths_.journal, journal->wholeBytes)) {
        return failedWith(std::move(stage), SweepStatus::WriteFailed, *failed);
    }
    resumed_ = true;
    // A picture cut short in the journal runs again, and so does one whose file is not the
    // one its rows were measured on.
    for (const auto& [index, picture] : journal->finished) {
        // With a grid of 12 settings, a picture with 11 rows is left out of finished_ and so runs
        // again. A skipped picture is exempt from this test and from the digest's, so it counts as
        // finished and is not tried again.
        if (!picture.skipped && picture.rows.size() != grid_.size()) continue;
        // The match of identities above is what lets a journaled index be used in this run's list.
        const std::string& name = identity_.pictures[index];
        if (!picture.skipped && tools_.sha256(name) != picture.sha256) {
            stage.notices.push_back(
                {SweepNotice::Kind::Note, "\"" + printable(name) +
                                              "\" has changed since its rows were journaled "
                                              "(another SHA-256); it is measured again"});
            continue;
        }
        finished_.emplace(index, picture);
    }
    return stage;
}

SweepStage FolderSweep::open() {
    // The folder is taken before the journal is read, cut or written, so no step below touches it
    // without the lock.
    if (std::optional<std::string> failed = takeSweepFolder(options_.outDir, lock_)) {
        return failedWith({}, SweepStatus::WriteFailed, *failed);
    }
    SweepStage stage;
    if (options_.resume) {
        stage = resumeFromJournal();
        if (stage.status != SweepStatus::Going) return stage;
    }
    // symlink_status does not follow links, so a link whose target is gone also counts as
    // existing.
    if (fs::exists(fs::symlink_status(paths_.csv))) {
        stage.notices.push_back({SweepNotice::Kind::Note,
                                 "\"" + printable(paths_.csv) +
                                     "\" exists and is replaced once the new sweep is complete"});
    }
    // A resumed journal keeps its header and records; only a fresh start writes a header.
    if (!resumed_) {
        if (std::optional<std::string> failed =
                writeFileWhole(paths_.journal, journalHeader(identity_, options_.shard))) {
            return failedWith(std::move(stage), SweepStatus::WriteFailed, *failed);
        }
    }
    // JournalFile does not create the file, so this must come after the header is written. If
    // opening fails, the sweep still goes on and finish() reports it.
    journal_.emplace(paths_.journal);
    return stage;
}

void FolderSweep::run(const DigestingDecoder& decode,
                      const std::function<void(const SweepProgress&)>& progress,
                      const std::atomic<bool>* stop) {
    std::vector<std::size_t> todo;
    std::vector<std::string> todoFiles;
    for (std::size_t index : held_) {
        if (finished_.count(index) != 0) continue;
        todo.push_back(index);
        todoFiles.push_back(identity_.pictures[index]);
    }
    const FigureSet set = sweepFigureSet(options_);
    // Each picture's digest as its decoder read it, by name (a name given twice is one file).
    std::mutex digestsLock;
    std::map<std::string, std::string> digests;
    const PictureDecoder decodeKeepingDigest = [&](const std::string& path) {
        std::string sha256;
        Picture picture = decode(path, sha256);
        // The digest is of the file's bytes, so cutting out a region does not change it.
        if (options_.region) picture = regionOf(picture, *options_.region);
        // Locked only once the picture is decoded, so this mutex does not make the decoding
        // threads wait for each other.
        const std::lock_guard<std::mutex> hold(digestsLock);
        digests[path] = std::move(sha256);
        return picture;
    };
    SweepHooks hooks;
    hooks.stop = stop;
    hooks.pictureDone = [&](const std::vector<SweepRow>& rows) {
        const std::size_t index = todo[rows.front().pictureIndex];
        FinishedPicture picture;
        {
            const std::lock_guard<std::mutex> hold(digestsLock);
            // at() relies on the decoder above having stored the digest under this very name
            // before the picture's rows are complete.
            picture.sha256 = digests.at(identity_.pictures[index]);
        }
        for (const SweepRow& row : rows) picture.rows.push_back(finishedRow(row, set));
        record(index, std::move(picture));
    };
    hooks.pictureSkipped = [&](std::size_t at, const std::string& message) {
        // A skipped picture is journaled as well, with its message, so that a resumed run can
        // report it again.
        record(todo[at], {true, message, {}, {}});
    };
    runSweep(todoFiles, grid_, sweepThreads(options_), decodeKeepingDigest, progress, hooks);
}

// Needs open() first. The journal's text is made before the picture is moved into the map, and a
// second record of the same index replaces the first there. A failed append does not keep the
// picture out of finished_.
void FolderSweep::record(std::size_t index, FinishedPicture picture) {
    journal_->append(journalRecord(index, picture));
    finished_.insert_or_assign(index, std::move(picture));
}

SweepEnding FolderSweep::finish() {
    SweepEnding ending;
    ending.paths = paths_;
    ending.held = held_.size();
    ending.settings = grid_.size();
    ending.threads = sweepThreads(options_);
    const SweepTable table =
        sweepTable(identity_, held_, finished_, grid_, sweepFigureSet(options_));
    ending.done = table.pictures.size();
    ending.skipped = table.skipped;
    // Those of an earlier run too, when resumed: the table leaves them all out.
    for (std::size_t index : table.pictures) {
        // Each index in the table must be a key of finished_, or at() throws.
        if (const FinishedPicture& picture = finished_.at(index); picture.skipped) {
            ending.notices.push_back({SweepNotice::Kind::Error, "skipped: " + picture.message});
        }
    }
    for (const LeftOutEntry& entry : identity_.leftOut) {
        ending.notices.push_back({SweepNotice::Kind::Note,
                                  "left out \"" + printable(entry.name) + "\": " + entry.reason});
    }
    // This leaves the status alone, since the table is built from finished_ in memory and not from
    // the journal.
    if (journal_->failed()) {
        ending.notices.push_back(
            {SweepNotice::Kind::Error,
             "cannot write \"" + journal_->path() +
                 "\"; the results are whole, but --resume would run again what it lacks"});
    }
    const SweepRecord record = sweepRecordOf(commandLine_, identity_, table.pictures, finished_);
    if (std::optional<std::string> failed =
            writeSweepFiles(paths_, table, record, options_, tools_.plotPng)) {
        ending.notices.push_back({SweepNotice::Kind::Error, *failed});
        ending.status = SweepStatus::WriteFailed;
        return ending;
    }
    // Stopped outranks Skipped: with 10 held, 8 done and 1 skipped the sweep is Stopped; with all
    // 10 done and 1 skipped it is Skipped.
    ending.status = ending.done < ending.held ? SweepStatus::Stopped
                    : ending.skipped > 0      ? SweepStatus::Skipped
                                              : SweepStatus::Done;
    return ending;
}

}  // namespace wavebench
