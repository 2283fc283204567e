// A sweep survives and splits: stopped by a signal it leaves the finished part of its table,
// --resume completes it to the bytes of an uninterrupted run, and shards merge to them too.

#include <gtest/gtest.h>
#include <signal.h>

#include <QColor>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "twin_test.h"

namespace {

namespace fs = std::filesystem;
using wavebench::test::slurp;
using wavebench::test::TwinRun;

constexpr int kPictures = 16;
// Thresholds 0..60: the pictures after the first take long enough to be stopped midway.
constexpr int kSettings = 61;

// A final line break adds no empty line, so the size is the number of lines; an empty text gives
// none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// sweep.json without the lines that differ from run to run by design.
std::string jsonWithoutRun(const std::string& json) {
    std::string kept;
    for (const std::string& line : linesOf(json)) {
        // Whole lines are dropped, so this holds only while the date and the command line each
        // stay on one line of sweep.json.
        if (line.find("\"date\": ") == std::string::npos &&
            line.find("\"command_line\": ") == std::string::npos) {
            kept += line + "\n";
        }
    }
    return kept;
}

// Each test gets a folder with sixteen distinct pictures, a broken one and a list.txt that fixes
// their order. Tests make their reference with runWhole, then reach the same sweep by another way
// and compare the files.
class SweepResumeTest : public wavebench::test::TwinTest {
  protected:
    void SetUp() override {
        TwinTest::SetUp();
        fs::create_directory(path("pics"));
        std::ofstream list(path("list.txt"));
        for (int i = 0; i < kPictures; ++i) {
            QImage image(128, 128, QImage::Format_RGB32);
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    // The pattern depends on i, so no two pictures are alike: at x = 1 the red
                    // level is i + 1.
                    image.setPixel(
                        x, y,
                        qRgb((x * (i + 1)) % 256, (y * 3 + i * 9) % 256, ((x ^ y) + i * 20) % 256));
                }
            }
            // Counting from 10 keeps every number at two digits, p10 to p25, so order by name and
            // order by number agree.
            const std::string name = "pics/p" + std::to_string(10 + i) + ".png";
            ASSERT_TRUE(image.save(QString::fromStdString(path(name).string())));
            list << name << "\n";
        }
        std::ofstream(path("pics/zz-broken.png")) << "not a picture\n";
        list << "pics/zz-broken.png\r\n";  // a list written on Windows reads the same
    }

    std::vector<std::string> sweep(const std::string& out, std::vector<std::string> more) const {
        std::vector<std::string> arguments = {"sweep", "--thresholds", thresholds(), "--out", out};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    // Gives "0,1,...,20". The list is shared by all three channels, which step together: 21
    // settings for a picture, not 21 cubed.
    static std::string thresholds() {
        std::string list;
        for (int t = 0; t < kSettings; ++t) list += (t == 0 ? "" : ",") + std::to_string(t);
        return list;
    }

    // The uninterrupted run every other must equal.
    void runWhole() {
        // Four jobs here, one or three in the runs compared with it: the number of threads must
        // not show in the output.
        const TwinRun whole = run(sweep("whole", {"--files", "list.txt", "--jobs", "4"}));
        ASSERT_EQ(whole.status, 3) << whole.err;  // the broken one is skipped
    }
};

TEST_F(SweepResumeTest, StoppedThenResumedGivesTheWholeTable) {
    runWhole();
    const std::string wholeCsv = slurp(path("whole/sweep.csv"));
    const std::vector<std::string> wholeLines = linesOf(wholeCsv);
    ASSERT_EQ(wholeLines.size(), 1u + kPictures * kSettings);

    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        // The signal number keeps the two rounds in separate folders, so the second does not find
        // the first one's journal.
        const std::string out = "part-" + std::to_string(signal);
        const auto twin = wavebench::test::startTwin(
            sweep(out, {"--files", "list.txt", "--jobs", "1"}), path(""), path(""));
        // Once the first picture is in the journal, so some of the table is final.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The line break in front makes "end" count only at the start of a line. The deadline
        // keeps a run that never gets there from hanging the test.
        while (slurp(path(out) / "sweep.journal").find("\nend\t") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(::kill(twin.pid, signal), 0);
        const TwinRun stopped = wavebench::test::waitForTwin(twin);
        // Status 4 means stopped before the end, apart from 3 for a sweep that ran through but
        // skipped a picture.
        ASSERT_EQ(stopped.status, 4) << stopped.err;
        // The total includes the broken picture, hence 17.
        EXPECT_NE(stopped.err.find(" of " + std::to_string(kPictures + 1) +
                                   " pictures done, their rows in \""),
                  std::string::npos)
            << stopped.err;

        // Whole pictures from the first on, as the uninterrupted run has them.
        const std::vector<std::string> partLines = linesOf(slurp(path(out) / "sweep.csv"));
        ASSERT_GT(partLines.size(), 1u);
        // Had the sweep finished before the signal came, resuming it would prove nothing.
        ASSERT_LT(partLines.size(), wholeLines.size());
        // Rows come a picture at a time: with three pictures done there are 64 lines, and 63
        // divides by 21.
        EXPECT_EQ((partLines.size() - 1) % kSettings, 0u);
        for (std::size_t i = 0; i < partLines.size(); ++i) EXPECT_EQ(partLines[i], wholeLines[i]);

        const TwinRun resumed = run(sweep(out, {"--files", "list.txt", "--jobs", "3", "--resume"}));
        EXPECT_EQ(resumed.status, 3) << resumed.err;
        // The broken picture is last in the list and the stopped run did not get that far, so the
        // resumed one has to report it.
        EXPECT_NE(resumed.err.find("skipped: "), std::string::npos) << resumed.err;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files.
        EXPECT_TRUE(slurp(path(out) / "sweep.csv") == wholeCsv);
        EXPECT_TRUE(slurp(path(out) / "sweep.png") == slurp(path("whole/sweep.png")));
        EXPECT_EQ(jsonWithoutRun(slurp(path(out) / "sweep.json")),
                  jsonWithoutRun(slurp(path("whole/sweep.json"))));
    }
}

TEST_F(SweepResumeTest, ShardsMergeToTheWholeRun) {
    runWhole();
    std::size_t rows = 0;
    for (int shard = 1; shard <= 3; ++shard) {
        const std::string out = "shard" + std::to_string(shard);
        // The list from standard input this time.
        const auto twin = wavebench::test::startTwin(
            sweep(out, {"--files", "-", "--shard", std::to_string(shard) + "/3"}), path(""),
            path(""), path("list.txt"));
        const TwinRun result = wavebench::test::waitForTwin(twin);
        // Only the shard that holds the broken picture ends with 3; the test does not fix which
        // one that is.
        EXPECT_TRUE(result.status == 0 || result.status == 3) << result.err;
        rows += linesOf(slurp(path(out) / "sweep.csv")).size() - 1;
    }
    EXPECT_EQ(rows, std::size_t(kPictures * kSettings));  // each picture in one shard

    // The shards are named out of order on purpose: the merged table must still follow the list.
    // The status is 3 because the skipped picture is carried over from its shard.
    const TwinRun merged = run({"merge", "merged", "shard3", "shard1", "shard2"});
    EXPECT_EQ(merged.status, 3) << merged.err;
    for (const char* file : {"sweep.csv", "sweep.png"}) {
        EXPECT_TRUE(slurp(path("merged") / file) == slurp(path("whole") / file)) << file;
    }
    EXPECT_EQ(jsonWithoutRun(slurp(path("merged/sweep.json"))),
              jsonWithoutRun(slurp(path("whole/sweep.json"))));

    struct Refusal {
        std::vector<std::string> arguments;
        std::string message;
    };
    // These cases reuse the folders made above. m1 lacks a shard, m2 has all three but one of them
    // twice, m3 mixes a shard with the unsplit run, and m4 names a folder of pictures. In I/N the
    // shard counts from 1 to N, so 0/3 and 4/3 miss by one at either end.
    const std::vector<Refusal> refusals = {
        {{"merge", "m1", "shard1", "shard3"}, "shard 2/3 is missing"},
        {{"merge", "m2", "shard1", "shard1", "shard2", "shard3"}, "given more than once"},
        {{"merge", "m3", "shard1", "whole"}, "shards of different sweeps"},
        {{"merge", "m4", "shard1", "pics"}, "holds no sweep journal"},
        {sweep("m5", {"--files", "list.txt", "--shard", "4/3"}), "--shard takes I/N"},
        {sweep("m6", {"--files", "list.txt", "--shard", "0/3"}), "--shard takes I/N"},
        {sweep("m7", {"--files", "missing-list.txt"}), "cannot read the list"},
    };
    for (const Refusal& refusal : refusals) {
        wavebench::test::expectRefusedWritingNothing(run(refusal.arguments), refusal.message,
                                                     path(refusal.arguments[1]));
    }
}

// A journal of other settings is no start for this sweep, and says so before any work.
TEST_F(SweepResumeTest, ResumeRefusesAnotherSweepsJournal) {
    ASSERT_EQ(run({"sweep", "pics/p10.png", "--thresholds", "1,2", "--out", "out"}).status, 0);
    const std::string before = slurp(path("out/sweep.csv"));
    // Picture and folder are the same and only one threshold differs, so the settings alone must
    // give the other sweep away.
    const TwinRun other =
        run({"sweep", "pics/p10.png", "--thresholds", "1,3", "--out", "out", "--resume"});
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("is the journal of another sweep"), std::string::npos) << other.err;
    EXPECT_EQ(slurp(path("out/sweep.csv")), before);
    // Nothing to do when the journal holds it all: the same table again.
    const TwinRun again =
        run({"sweep", "pics/p10.png", "--thresholds", "1,2", "--out", "out", "--resume"});
    // This also shows that the refused run left the journal fit for use.
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(slurp(path("out/sweep.csv")), before);
}

// A journal cut inside its header, at a line's end or within a line, is said to be cut,
// not another sweep's, and nothing is written.
TEST_F(SweepResumeTest, ResumeRefusesAJournalCutInsideItsHeader) {
    ASSERT_EQ(run({"sweep", "pics/p10.png", "--thresholds", "1,2", "--out", "out"}).status, 0);
    const std::string csv = slurp(path("out/sweep.csv"));
    const std::string journal = slurp(path("out/sweep.journal"));
    const std::size_t headerEnd = journal.find("\nrecords\t");
    ASSERT_NE(headerEnd, std::string::npos);
    std::vector<std::size_t> cuts;
    for (std::size_t at = journal.find('\n'); at <= headerEnd; at = journal.find('\n', at + 1)) {
        cuts.push_back(at + 1);  // after a whole line
        cuts.push_back(at + 3);  // inside the next one
    }
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
        { std::ofstream(path("out/sweep.journal"), std::ios::binary) << journal.substr(0, cut); }
        const TwinRun resumed =
            run({"sweep", "pics/p10.png", "--thresholds", "1,2", "--out", "out", "--resume"});
        EXPECT_EQ(resumed.status, 1);
        EXPECT_NE(resumed.err.find("sweep.journal\" is cut short or damaged inside its header"),
                  std::string::npos)
            << resumed.err;
        EXPECT_EQ(slurp(path("out/sweep.csv")), csv);
    }
}

// A picture replaced under its name after its rows were journaled is measured again, and
// the table and its digests are those of a fresh run on the new file.
TEST_F(SweepResumeTest, ResumeMeasuresAgainAPictureReplacedSinceItsRows) {
    const std::vector<std::string> twoPictures = {"sweep", "pics/p10.png", "pics/p11.png",
                                                  "--thresholds", "0,8", "--out"};
    auto into = [&](const std::string& out, bool resume) {
        std::vector<std::string> arguments = twoPictures;
        arguments.push_back(out);
        if (resume) arguments.push_back("--resume");
        return run(arguments);
    };
    ASSERT_EQ(into("out", false).status, 0);
    fs::copy_file(path("pics/p12.png"), path("pics/p11.png"),
                  fs::copy_options::overwrite_existing);
    const TwinRun resumed = into("out", true);
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find("p11.png\" has changed since its rows were journaled"),
              std::string::npos)
        << resumed.err;
    ASSERT_EQ(into("fresh", false).status, 0);
    EXPECT_TRUE(slurp(path("out/sweep.csv")) == slurp(path("fresh/sweep.csv")));
    EXPECT_EQ(jsonWithoutRun(slurp(path("out/sweep.json"))),
              jsonWithoutRun(slurp(path("fresh/sweep.json"))));

    // A byte of the journal changed: --resume and merge refuse it, naming its line.
    std::string journal = slurp(path("out/sweep.journal"));
    journal[journal.find("\nrow\t") + 8] ^= 0x01;
    std::ofstream(path("out/sweep.journal"), std::ios::binary) << journal;
    const TwinRun damaged = into("out", true);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("sweep.journal\" is damaged at line "), std::string::npos)
        << damaged.err;
    const TwinRun merged = run({"merge", "merged", "out"});
    EXPECT_NE(merged.status, 0);
    EXPECT_NE(merged.err.find("is damaged at line "), std::string::npos) << merged.err;
}

}  // namespace
