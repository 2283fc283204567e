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

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SweepOutputTools fakeTools(bool plotFails = false) {
    return {
        [plotFails](const std::vector<PlotRow>& rows, SweepPlot, FigureSet) {
            return plotFails ? std::string() : "plot of " + std::to_string(rows.size());
        },
        [](const std::string& path) { return "digest-of-" + fs::path(path).filename().string(); }};
}

// Decodes any name to one grey picture; "bad" names are unreadable.
Picture fakeDecode(const std::string& path) {
    if (fs::path(path).filename().string().starts_with("bad")) {
        throw std::runtime_error("cannot read " + path);
    }
    return {128, 128, std::vector<ColourWord>(128 * 128, colourWord(90, 90, 90))};
}

class FolderSweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                (std::string("folder_sweep_test_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "pictures");
        for (const char* name : {"a.png", "b.png", "bad.png"}) {
            std::ofstream(root_ / "pictures" / name) << "not decoded here";
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    FolderSweepOptions options(const std::string& out, const std::string& thresholds = "0,8") {
        FolderSweepOptions o;
        o.given = {{"--thresholds", thresholds}, {"--jobs", "2"}};
        static_cast<SweepOptions&>(o) = readSweepOptions({(root_ / "pictures").string()}, o.given);
        o.outDir = (root_ / out).string();
        return o;
    }

    SweepEnding sweepInto(const FolderSweepOptions& o, const SweepOutputTools& tools) {
        FolderSweep sweep(o, {"test", "sweep"}, tools);
        const SweepStage opened = sweep.open();
        EXPECT_EQ(opened.status, SweepStatus::Going);
        sweep.run(fakeDecode, {}, nullptr);
        return sweep.finish();
    }

    fs::path root_;
};

TEST_F(FolderSweepTest, WritesTheTableThePlotTheRecordAndTheJournal) {
    const SweepEnding ending = sweepInto(options("out"), fakeTools());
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
    const std::optional<SweepJournal> journal = readJournal(contentOf(ending.paths.journal));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->finished.size(), 3u);
    EXPECT_EQ(journal->finished.at(0).sha256, "digest-of-a.png");
}

TEST_F(FolderSweepTest, APlotThatCannotBeEncodedLeavesTheEarlierFiles) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string csv = contentOf(first.paths.csv);
    const std::string json = contentOf(first.paths.json);

    const SweepEnding failed = sweepInto(options("out", "0,8,16"), fakeTools(true));
    EXPECT_EQ(failed.status, SweepStatus::WriteFailed);
    ASSERT_FALSE(failed.notices.empty());
    EXPECT_EQ(failed.notices.back().text,
              "cannot write \"" + failed.paths.png + "\": the PNG encoder failed");
    EXPECT_EQ(contentOf(first.paths.csv), csv);
    EXPECT_EQ(contentOf(first.paths.png), "plot of 4");
    EXPECT_EQ(contentOf(first.paths.json), json);
}

TEST_F(FolderSweepTest, ResumingAnotherSweepIsRefusedBeforeAnyWork) {
    const SweepEnding first = sweepInto(options("out"), fakeTools());
    const std::string journal = contentOf(first.paths.journal);
    FolderSweepOptions other = options("out", "0,4");
    other.resume = true;
    FolderSweep sweep(other, {"test"}, fakeTools());
    const SweepStage opened = sweep.open();
    EXPECT_EQ(opened.status, SweepStatus::Refused);
    ASSERT_EQ(opened.notices.size(), 1u);
    EXPECT_NE(opened.notices[0].text.find("is the journal of another sweep"), std::string::npos);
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
    sweep.run(
        [](const std::string& path) -> Picture {
            throw std::runtime_error("decoded again: " + path);
        },
        {}, nullptr);
    const SweepEnding ending = sweep.finish();
    EXPECT_EQ(ending.status, SweepStatus::Skipped);
    EXPECT_EQ(contentOf(ending.paths.csv), csv);
}

TEST_F(FolderSweepTest, MergedShardsWriteWhatOneSweepWrites) {
    const SweepEnding whole = sweepInto(options("whole"), fakeTools());
    std::vector<std::string> shardDirs;
    for (unsigned i = 1; i <= 2; ++i) {
        FolderSweepOptions shard = options("shard" + std::to_string(i));
        shard.shard = {i, 2};
        sweepInto(shard, fakeTools());
        shardDirs.push_back(shard.outDir);
    }
    const MergedSweep merged = readShards(shardDirs);
    const MergeEnding ending =
        writeMerged(merged, (root_ / "merged").string(), {"test", "merge"}, fakeTools());
    ASSERT_FALSE(ending.failure) << *ending.failure;
    EXPECT_EQ(ending.readable, 2u);
    EXPECT_EQ(ending.skipped, 1u);
    EXPECT_EQ(contentOf(ending.paths.csv), contentOf(whole.paths.csv));
    EXPECT_EQ(contentOf(ending.paths.png), contentOf(whole.paths.png));
    EXPECT_EQ(readJournal(contentOf(ending.paths.journal))->finished.size(), 3u);

    EXPECT_THROW(readShards({shardDirs[0]}), UsageError);  // shard 2/2 missing
}

}  // namespace
}  // namespace wavebench
