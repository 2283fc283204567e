#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/sweep/journal_file.h"
#include "frontend/sweep/sweep_files.h"
#include "frontend/sweep/sweep_folder_lock.h"
#include "frontend/sweep/sweep_journal.h"
#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_runner.h"

namespace wavebench {

// Decodes a picture file as PictureDecoder does, from its bytes read once, and gives the
// SHA-256 (hex) of those very bytes in `sha256`: the journal's digest is then of the
// version whose rows it holds, even when the file is rewritten during the sweep.
using DigestingDecoder = std::function<Picture(const std::string& path, std::string& sha256)>;

// A sweep that leaves its files in a folder: the sweep itself, the folder, and the options
// that name the sweep in its journal.
struct FolderSweepOptions : SweepOptions {
    std::string outDir;
    OptionValues given;   // the sweep options as typed, in order, for the journal
    bool resume = false;  // go on from DIR/sweep.journal
    SweepShard shard;     // 1/1: all the pictures
};

// What a sweep has to say on the way, in order: a note ("sweep: ...") or an error.
struct SweepNotice {
    enum class Kind { Note, Error };
    Kind kind = Kind::Note;
    std::string text;
};

enum class SweepStatus { Going, Done, Skipped, Stopped, Refused, WriteFailed };

// What open() and finish() end with: the notices to show, then how it stands. A status of
// Refused or WriteFailed comes with its reason as the last notice.
struct SweepStage {
    std::vector<SweepNotice> notices;
    SweepStatus status = SweepStatus::Going;
};

struct SweepEnding : SweepStage {
    SweepFilePaths paths;
    std::size_t held = 0;      // pictures of the shard
    std::size_t done = 0;      // of them in the table, skipped ones included
    std::size_t skipped = 0;   // unreadable, left out of the table
    std::size_t settings = 0;  // per picture
    unsigned threads = 0;
};

// A sweep into a folder: DIR/sweep.journal gets each picture's rows as it finishes, and at
// the end (or when stopped) the finished part of the table goes into sweep.csv, sweep.png
// and sweep.json. With `resume`, what an earlier run of the same sweep journaled is not
// run again, and the files come out as one uninterrupted run writes them.
class FolderSweep {
  public:
    // Lists the pictures, the grid and the shard's share; nothing is written. Throws
    // UsageError for a name that does not exist or an unreadable folder.
    FolderSweep(const FolderSweepOptions& options, std::vector<std::string> commandLine,
                SweepOutputTools tools);

    // Takes the folder (a second sweep into it is refused at once, not after minutes with
    // one of the two tables lost), reads what an earlier run finished when resuming, and
    // starts the journal.
    SweepStage open();

    // Runs the pictures not finished yet on sweepThreads() threads. Once *stop is set no
    // cycle starts. progress as for runSweep.
    void run(const DigestingDecoder& decode,
             const std::function<void(const SweepProgress&)>& progress,
             const std::atomic<bool>* stop);

    // Writes what is finished: the table of the pictures done, from the first, with
    // sweep.png and sweep.json.
    SweepEnding finish();

    // For a front end that runs the pictures itself (Python's, on a cluster): the pictures
    // in order, those finished (an earlier run's when resumed), and one more finished,
    // journaled at once.
    const std::vector<std::string>& pictures() const { return identity_.pictures; }
    const std::map<std::size_t, FinishedPicture>& finished() const { return finished_; }
    void record(std::size_t index, FinishedPicture picture);

  private:
    FolderSweepOptions options_;
    std::vector<std::string> commandLine_;
    SweepOutputTools tools_;
    SweepFilePaths paths_;
    SweepIdentity identity_;
    std::vector<SweepSetting> grid_;
    std::vector<std::size_t> held_;  // positions in identity_.pictures
    std::optional<SweepFolderLock> lock_;
    std::map<std::size_t, FinishedPicture> finished_;
    bool resumed_ = false;  // finished_ holds an earlier run's pictures, the journal goes on
    std::optional<JournalFile> journal_;

    // Fills finished_ from the journal of an earlier run, leaving out (with a note) each
    // picture whose file has changed since; Refused when the journal is another sweep's,
    // of an earlier format, or damaged. Cuts off a record left incomplete, so what is
    // appended follows whole lines.
    SweepStage resumeFromJournal();
};

}  // namespace wavebench
