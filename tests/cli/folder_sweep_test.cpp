// The layer's sweep into a folder with the front end's pieces replaced: a plot that is a
// fixed text (or fails) and a digest that names the file, so what the layer itself writes
// is seen without Qt.

#include "frontend/sweep/folder_sweep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "frontend/sweep/sweep_merge.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, which the whole-file comparisons and the byte
// offsets cut from the journal depend on. A file that cannot be opened reads as an empty text, not
// as an error.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first function draws the plot, the second gives a file's digest. The plot's text holds only
// the number of rows, so four rows give "plot of 4" whatever they measured; with plotFails it is
// empty, which the sweep reports as a failed encoder.
SweepOutputTools fakeTools(bool plotFails = false) {
    return {
        [plotFails](const std::vector<PlotRow>& rows, SweepPlot, FigureSet) {
            return plotFails ? std::string() : "plot of " + std::to_string(rows.size());
        },
        [](const std::string& path) { return "digest-of-" + fs::path(path).filename().string(); }};
}

// Decodes any name to one grey picture, with the digest the fake tools give it; "bad"
// names are unreadable.
Picture fakeDecode(const std::string& path, std::string& sha256) {
    if (fs::path(path).filename().string().starts_with("bad")) {
        // The sweep turns this exception into a skipped picture and puts its words in a notice,
        // where the first test looks for them.
        throw std::runtime_error("cannot read " + path);
    }
    // This must stay the same text as the tools' digest of the path: a resume whose tools give
    // another digest takes the picture for changed. An unreadable picture has thrown by now and
    // leaves sha256 untouched.
    sha256 = "digest-of-" + fs::path(path).filename().string();
    // The pictures are all the same grey, so only names and digests tell them apart and a second
    // decoding measures the same rows.
    return {128, 128, std::vector<ColourWord>(128 * 128, colourWord(90, 90, 90))};
}

// Truncating matters when a shorter journal replaces a longer one, as no old tail may remain. The
// stream is a temporary, closed at the end of the statement, so the text can be read back at once.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class FolderSweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the running test, so tests run side by side in separate
        // processes do not share one.
        root_ = fs::temp_directory_path() /
                (std::string("folder_sweep_test_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; an old journal or table here would change
        // the notices and the outcome of open().
        fs::remove_all(root_);
        fs::create_directories(root_ / "pictures");
        for (const char* name : {"a.png", "b.png", "bad.png"}) {
            // The files only have to exist under these names: the fake decoder and the fake digest
            // go by the path and do not open them.
            std::ofstream(root_ / "pictures" / name) << "not decoded here";
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    // The default thresholds "0,8" make two settings a picture. Calls with the same arguments
    // describe the same sweep, which is what lets a test resume it; another threshold list makes
    // it another sweep.
    FolderSweepOptions options(const std::string& out, const std::string& thresholds = "0,8") {
        FolderSweepOptions o;
        o.given = {{"--thresholds", thresholds}, {"--jobs", "2"}};
        // The option texts must be in o.given by now, as they are parsed here. The cast assigns
        // the SweepOptions part alone, so the members FolderSweepOptions adds are not touched.
        static_cast<SweepOptions&>(o) = readSweepOptions({(root_ / "pictures").string()}, o.given);
        o.outDir = (root_ / out).string();
        return o;
    }

    // Runs a whole sweep in the order it needs: open, run, finish. Tests that expect open() to
    // refuse, or that look at its notices, make these calls themselves.
    SweepEnding sweepInto(const FolderSweepOptions& o, const SweepOutputTools& tools) {
        FolderSweep sweep(o, {"test", "sweep"}, tools);
        const SweepStage opened = sweep.open();
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns one.
        EXPECT_EQ(opened.status, SweepStatus::Going);
        sweep.run(fakeDecode, {}, nullptr);
        return sweep.finish();
    }

    fs::path root_;
};

TEST_F(FolderSweepTest, WritesTheTableThePlotTheRecordAndTheJournal) {
    const SweepEnding ending = sweepInto(options("out"), fakeTools());
    // One unreadable picture makes the ending Skipped although the files are written. It counts as
    // done too: 3 done are the 2 measured and the 1 skipped.
    EXPECT_EQ(ending.status, SweepStatus::Skipped);
    EXPECT_EQ(ending.held, 3u);
    EXPECT_EQ(ending.done, 3u);
    EXPECT_EQ(ending.skipped, 1u);
    EXPECT_EQ(ending.settings, 2u);
    ASSERT_EQ(ending.notices.size(), 1u);
    EXPECT_EQ(ending.notices[0].kind, SweepNotice::Kind::Error);
    EXPECT_NE(ending.notices[0].text.find("skipped: cannot read"), std::string::npos);

    // Two readable pictures of two settings each: four rows after the header, and the plot
    // the tools drew of those four.
    const std::string csv = contentOf(ending.paths.csv);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    EXPECT_EQ(contentOf(ending.paths.png), "plot of 4");
    // The digests come from the tools, for the pictures read.
    const std::string json = contentOf(ending.paths.json);
    EXPECT_NE(json.find("digest-of-a.png"), std::string::npos) << json;
    EXPECT_NE(json.find("digest-of-b.png"), std::string::npos) << json;
    EXPECT_EQ(json.find("digest-of-bad.png"), std::string::npos) << json;
    const std::optional<SweepJournal> journal =
        readJournal(contentOf(ending.paths.journal)).journal;
    ASSERT_TRUE(journal);
    // The unreadable picture has its finished record too, hence three and not two.
    EXPECT_EQ(journal->finished.size(), 3u);
    EXPECT_EQ(journal->finished.at(0).sha256, "digest-of-a.png");
}

TEST_F(FolderSweepTest, APlotThatCannotBeEncodedLeavesTheEarlierFiles) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string csv = contentOf(first.paths.csv);
    const std::string json = contentOf(first.paths.json);

    // The third threshold would make 2 x 3 = 6 rows, so a table or record written before the plot
    // failed would differ from the texts kept above.
    const SweepEnding failed = sweepInto(options("out", "0,8,16"), fakeTools(true));
    EXPECT_EQ(failed.status, SweepStatus::WriteFailed);
    ASSERT_FALSE(failed.notices.empty());
    // The last notice is the one to check, as those about the skipped picture or replaced files
    // can come before it.
    EXPECT_EQ(failed.notices.back().text,
              "cannot write \"" + failed.paths.png + "\": the PNG encoder failed");
    EXPECT_EQ(contentOf(first.paths.csv), csv);
    EXPECT_EQ(contentOf(first.paths.png), "plot of 4");
    EXPECT_EQ(contentOf(first.paths.json), json);
}

TEST_F(FolderSweepTest, ResumingAnotherSweepIsRefusedBeforeAnyWork) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string journal = contentOf(first.paths.journal);
    // Same folder and pictures, but thresholds 0,4 where the journal there was written for 0,8.
    FolderSweepOptions other = options("out", "0,4");
    other.resume = true;
    FolderSweep sweep(other, {"test"}, fakeTools());
    const SweepStage opened = sweep.open();
    EXPECT_EQ(opened.status, SweepStatus::Refused);
    ASSERT_EQ(opened.notices.size(), 1u);
    EXPECT_NE(opened.notices[0].text.find("is the journal of another sweep"), std::string::npos);
    // A refused resume must leave the other sweep's journal byte for byte, or that sweep could no
    // longer be resumed.
    EXPECT_EQ(contentOf(first.paths.journal), journal);
}

TEST_F(FolderSweepTest, ResumingAFinishedSweepRunsNothingAgain) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string csv = contentOf(first.paths.csv);
    FolderSweepOptions again = options("out");
    again.resume = true;
    FolderSweep sweep(again, {"test"}, fakeTools());
    const SweepStage opened = sweep.open();
    EXPECT_EQ(opened.status, SweepStatus::Going);
    ASSERT_EQ(opened.notices.size(), 1u);  // only that sweep.csv is replaced
    EXPECT_NE(opened.notices[0].text.find("exists and is replaced"), std::string::npos);
    // A picture decoded again would throw here and end as skipped, and its rows would then be
    // missing from the table compared below.
    sweep.run(
        [](const std::string& path, std::string&) -> Picture {
            throw std::runtime_error("decoded again: " + path);
        },
        {}, nullptr);
    const SweepEnding ending = sweep.finish();
    // The resumed sweep answers for the whole folder, so bad.png still makes the ending Skipped.
    EXPECT_EQ(ending.status, SweepStatus::Skipped);
    EXPECT_EQ(contentOf(ending.paths.csv), csv);
}

TEST_F(FolderSweepTest, MergedShardsWriteWhatOneSweepWrites) {
    const SweepEnding whole = sweepInto(options("whole"), fakeTools());
    std::vector<std::string> shardDirs;
    // Shards count from 1, as in 1/2 and 2/2, and each sweeps into its own folder with its own
    // journal, from which the merge is made.
    for (unsigned i = 1; i <= 2; ++i) {
        FolderSweepOptions shard = options("shard" + std::to_string(i));
        shard.shard = {i, 2};
        sweepInto(shard, fakeTools());
        shardDirs.push_back(shard.outDir);
    }
    const MergedSweep merged = readShards(shardDirs);
    const MergeEnding ending =
        writeMerged(merged, (root_ / "merged").string(), {"test", "merge"}, fakeTools());
    // The message after << is evaluated only when the assertion fails, so *ending.failure is not
    // read when there is no failure.
    ASSERT_FALSE(ending.failure) << *ending.failure;
    EXPECT_EQ(ending.readable, 2u);
    EXPECT_EQ(ending.skipped, 1u);
    // Equal bytes mean that the merged rows also stand in the order of the undivided sweep,
    // however the pictures were shared out.
    EXPECT_EQ(contentOf(ending.paths.csv), contentOf(whole.paths.csv));
    EXPECT_EQ(contentOf(ending.paths.png), contentOf(whole.paths.png));
    EXPECT_EQ(readJournal(contentOf(ending.paths.journal)).journal->finished.size(), 3u);

    EXPECT_THROW(readShards({shardDirs[0]}), UsageError);  // shard 2/2 missing
}

TEST_F(FolderSweepTest, ResumingMeasuresAgainAPictureChangedSinceItsRowsWereJournaled) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string csv = contentOf(first.paths.csv);
    // Only the digest of a.png changes. The decoder still gives the same grey picture, so its new
    // rows must equal the old ones and the table must come out the same.
    SweepOutputTools changedA = fakeTools();
    changedA.sha256 = [](const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        return name == "a.png" ? "another digest" : "digest-of-" + name;
    };
    FolderSweepOptions again = options("out");
    again.resume = true;
    FolderSweep sweep(again, {"test"}, changedA);
    const SweepStage opened = sweep.open();
    EXPECT_EQ(opened.status, SweepStatus::Going);
    // One notice more than a resume with unchanged pictures gives; the changed picture comes
    // first.
    ASSERT_EQ(opened.notices.size(), 2u);
    EXPECT_NE(opened.notices[0].text.find("a.png\" has changed since its rows were journaled"),
              std::string::npos)
        << opened.notices[0].text;
    std::vector<std::string> decoded;
    sweep.run(
        [&](const std::string& path, std::string& sha256) {
            decoded.push_back(fs::path(path).filename().string());
            return fakeDecode(path, sha256);
        },
        {}, nullptr);
    // b.png and bad.png keep their digests, so their journaled records are used without decoding
    // them.
    EXPECT_EQ(decoded, std::vector<std::string>{"a.png"});
    const SweepEnding ending = sweep.finish();
    EXPECT_EQ(contentOf(ending.paths.csv), csv);
}

// A journal spoiled in one way, and the words its refusal must hold.
struct SpoiledJournal {
    const char* what;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    std::string (*spoil)(const std::string& journal);
    // A part of the message, looked for both in the notice of open() and in the exception of
    // readShards().
    const char* refusal;
};

// The text from the start of the n-th line (counted from 1).
std::size_t lineStart(const std::string& text, int n) {
    std::size_t at = 0;
    // For n = 1 nothing is skipped and the result is 0; for n = 3 two line ends are passed. The
    // text must have n lines, since npos + 1 wraps round to 0.
    for (int i = 1; i < n; ++i) at = text.find('\n', at) + 1;
    return at;
}

// Every entry gets the intact journal and returns a spoiled copy. Together they cover a changed
// byte, an added line, a missing line and another format.
const SpoiledJournal kSpoiledJournals[] = {
    {"eight bytes overwritten in the middle of a row",
     [](const std::string& j) {
         std::string out = j;
         const std::size_t row = out.find("row\t");
         // Eight bytes replace eight, starting six past the tab, so no later line moves.
         out.replace(row + 10, 8, "12345678");
         return out;
     },
     "is damaged at line "},
    {"an edited row number, its checksum kept",
     [](const std::string& j) {
         std::string out = j;
         const std::size_t row = out.find("row\t");
         const std::size_t number = out.find("0x", row);
         // Picks a digit sure to differ: 1 becomes 2, anything else becomes 1. The line keeps its
         // form, so only the checksum can show the edit.
         out[number + 2] = out[number + 2] == '1' ? '2' : '1';
         return out;
     },
     "is damaged at line "},
    {"a junk line between two records",
     [](const std::string& j) {
         // Finds the first "done" line after the first "end" line, where the second record starts.
         // The + 1 steps over the line end before it, so the junk becomes a line of its own.
         const std::size_t second = j.find("\ndone\t", j.find("\nend\t")) + 1;
         return j.substr(0, second) + std::string(100000, 'x') + "\n" + j.substr(second);
     },
     "(its checksum does not match)"},
    {"a whole line taken out of a record",
     [](const std::string& j) {
         const std::size_t row = j.find("row\t");
         // The row goes with its line end, so each remaining line still matches its checksum and
         // only the sequence of lines gives the loss away.
         return j.substr(0, row) + j.substr(j.find('\n', row) + 1);
     },
     "(a line out of its place)"},
    {"a journal of the format without checksums",
     [](const std::string& j) { return "wavebench sweep journal 1" + j.substr(j.find('\n')); },
     "was written by an earlier version of wavebench (journal format 1"},
};

TEST_F(FolderSweepTest, ADamagedJournalIsRefusedByResumeAndMergeWithItsLine) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string journal = contentOf(first.paths.journal);
    for (const SpoiledJournal& spoiled : kSpoiledJournals) {
        SCOPED_TRACE(spoiled.what);
        // Spoils the intact text each time, so the damage of one case does not carry over to the
        // next.
        const std::string damaged = spoiled.spoil(journal);
        writeText(first.paths.journal, damaged);
        FolderSweepOptions again = options("out");
        again.resume = true;
        FolderSweep sweep(again, {"test"}, fakeTools());
        const SweepStage opened = sweep.open();
        EXPECT_EQ(opened.status, SweepStatus::Refused);
        ASSERT_FALSE(opened.notices.empty());
        EXPECT_NE(opened.notices.back().text.find(spoiled.refusal), std::string::npos)
            << opened.notices.back().text;
        // The refused resume must not repair, cut or rewrite the journal it could not read.
        EXPECT_EQ(contentOf(first.paths.journal), damaged);
        // Caught by hand because the message is checked as well as the type. An exception of
        // another type would escape and fail the test.
        try {
            readShards({again.outDir});
            ADD_FAILURE() << "merge took the journal";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(spoiled.refusal), std::string::npos) << e.what();
        }
    }
}

TEST_F(FolderSweepTest, TheDamagedLineIsNamedByItsNumber) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    std::string journal = contentOf(first.paths.journal);
    const std::size_t eighth = lineStart(journal, 8);
    // Flips one bit of the line's second byte, which for a letter changes its case; the byte count
    // stays the same.
    journal[eighth + 1] ^= 0x20;
    EXPECT_EQ(readJournal(journal).fault, "is damaged at line 8 (its checksum does not match)");
}

TEST_F(FolderSweepTest, ARecordCutShortIsDroppedAndTheResumedJournalReadsWhole) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string csv = contentOf(first.paths.csv);
    const std::string journal = contentOf(first.paths.journal);
    // Killed while writing the last record: some of its lines whole, one cut.
    const std::size_t lastRecord = journal.rfind("\ndone\t") + 1;
    // Twelve bytes from the line end before the row: the line end, the four of "row" and its tab,
    // and seven more. The record is left with a row broken off in the middle.
    const std::size_t cut = journal.find("\nrow\t", lastRecord) + 12;
    writeText(first.paths.journal, journal.substr(0, cut));
    const JournalReading cutShort = readJournal(journal.substr(0, cut));
    ASSERT_TRUE(cutShort.journal) << cutShort.fault;
    // The whole part ends where the cut record began. Unlike damage further up, an unfinished last
    // record is no fault.
    EXPECT_EQ(cutShort.journal->wholeBytes, lastRecord);

    FolderSweepOptions again = options("out");
    again.resume = true;
    FolderSweep sweep(again, {"test"}, fakeTools());
    EXPECT_EQ(sweep.open().status, SweepStatus::Going);
    sweep.run(fakeDecode, {}, nullptr);
    const SweepEnding ending = sweep.finish();
    EXPECT_EQ(contentOf(ending.paths.csv), csv);
    // If the broken row were still there before the records added by the resume, this reading
    // would find a fault, so the resumed journal must have been cut back to its whole part first.
    const JournalReading resumed = readJournal(contentOf(ending.paths.journal));
    ASSERT_TRUE(resumed.journal) << resumed.fault;
    EXPECT_EQ(resumed.journal->finished.size(), 3u);
}

}  // namespace
}  // namespace wavebench
