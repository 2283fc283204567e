// --region as a user gives it: the twin's run and sweep of a region of a larger picture are
// those of the picture cropped there by hand.

#include <gtest/gtest.h>

#include "twin_test.h"

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wavebench::test::slurp;
using wavebench::test::TwinRun;

class RegionTest : public wavebench::test::TwinTest {
  protected:
    // 300 x 200 pixels, none like its neighbours, so a region one pixel off shows.
    void SetUp() override {
        TwinTest::SetUp();
        picture_ = QImage(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < picture_.height(); ++y) {
            for (int x = 0; x < picture_.width(); ++x) {
                picture_.setPixel(
                    x, y, qRgb((x * 7 + y) % 256, (y * 5 + x / 3) % 256, ((x ^ y) * 3) % 256));
            }
        }
        ASSERT_TRUE(picture_.save(QString::fromStdString(path("large.png").string())));
    }

    // The 128 x 128 at (x, y), saved as a picture of its own.
    std::string cropByHand(int x, int y) const {
        const std::string name = "crop-" + std::to_string(x) + "-" + std::to_string(y) + ".png";
        EXPECT_TRUE(
            picture_.copy(x, y, 128, 128).save(QString::fromStdString(path(name).string())));
        return name;
    }

    // Every file a run wrote, by name, and the report without the folder's name.
    static std::vector<std::pair<std::string, std::string>> written(const fs::path& out) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(out)) {
            files.emplace_back(entry.path().filename().string(), slurp(entry.path()));
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::string reportWithout(std::string report, const std::string& out) {
        for (std::size_t at; (at = report.find(out)) != std::string::npos;)
            report.erase(at, out.size());
        return report;
    }

    // sweep.csv's rows after the header, each without its picture's name.
    std::vector<std::string> rowsWithoutNames(const std::string& out) const {
        const std::string csv = slurp(path(out) / "sweep.csv");
        std::vector<std::string> rows;
        for (std::size_t start = csv.find("\r\n") + 2; start < csv.size();) {
            const std::size_t end = csv.find("\r\n", start);
            const std::string row = csv.substr(start, end - start);
            rows.push_back(row.substr(row.find(',')));
            start = end + 2;
        }
        return rows;
    }

    QImage picture_;
};

struct RegionCase {
    const char* region;
    int left, top;  // where it is cut
};

TEST_F(RegionTest, RunOfARegionIsTheRunOfThePictureCroppedThere) {
    const RegionCase cases[] = {{"40,30", 40, 30},
                                {"centre", 86, 36},
                                // Past the right and bottom edges: moved back inside.
                                {"250,150", 172, 72},
                                {"0,0", 0, 0}};
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.region);
        const TwinRun cut = run({"large.png", "--region", c.region, "--diff", "--out", "cut"});
        ASSERT_EQ(cut.status, 0) << cut.err;
        const TwinRun byHand = run({cropByHand(c.left, c.top), "--diff", "--out", "hand"});
        ASSERT_EQ(byHand.status, 0) << byHand.err;
        EXPECT_EQ(written(path("cut")), written(path("hand")));
        EXPECT_EQ(reportWithout(cut.out, "cut"), reportWithout(byHand.out, "hand"));
        fs::remove_all(path("cut"));
        fs::remove_all(path("hand"));
    }
    // The top-left region is what the run without the option sees.
    ASSERT_EQ(run({"large.png", "--region", "0,0", "--out", "zero"}).status, 0);
    ASSERT_EQ(run({"large.png", "--out", "plain"}).status, 0);
    EXPECT_EQ(written(path("zero")), written(path("plain")));
}

TEST_F(RegionTest, BadRegionIsRefusedWritingNothing) {
    for (const char* region : {"middle", "-3,4", "3"}) {
        wavebench::test::expectRefusedWritingNothing(
            run({"large.png", "--region", region, "--out", "out"}),
            "--region: \"" + std::string(region) + "\" is not X,Y", path("out"));
        wavebench::test::expectRefusedWritingNothing(
            run({"sweep", "large.png", "--region", region, "--out", "out"}),
            "--region: \"" + std::string(region) + "\" is not X,Y", path("out"));
    }
}

TEST_F(RegionTest, SweepRowsAreThoseOfThePictureCroppedThere) {
    const std::vector<std::string> grid = {"--thresholds", "0,8,64",   "--counts",
                                           "4,5,4",        "--counts", "2,3,2"};
    auto sweep = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "sweep");
        arguments.insert(arguments.end(), grid.begin(), grid.end());
        const TwinRun result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
    };
    sweep({"large.png", "--region", "centre", "--out", "centre"});
    sweep({cropByHand(86, 36), "--out", "hand"});
    sweep({"large.png", "--region", "120,10", "--out", "at"});
    sweep({cropByHand(120, 10), "--out", "hand-at"});
    sweep({"large.png", "--out", "plain"});
    EXPECT_EQ(rowsWithoutNames("centre").size(), 6u);
    EXPECT_EQ(rowsWithoutNames("centre"), rowsWithoutNames("hand"));
    EXPECT_EQ(rowsWithoutNames("at"), rowsWithoutNames("hand-at"));
    EXPECT_NE(rowsWithoutNames("centre"), rowsWithoutNames("plain"));

    // sweep.json says which region the rows are of; without the option, no region is named.
    EXPECT_NE(slurp(path("centre/sweep.json")).find("\n  \"region\": \"centre\",\n"),
              std::string::npos);
    EXPECT_NE(slurp(path("at/sweep.json")).find("\n  \"region\": {\"x\": 120, \"y\": 10},\n"),
              std::string::npos);
    EXPECT_EQ(slurp(path("plain/sweep.json")).find("\"region\""), std::string::npos);
}

// The region is part of what the sweep is: a journal of another region is no start for it.
TEST_F(RegionTest, ResumeWithAnotherRegionIsAnotherSweep) {
    ASSERT_EQ(
        run({"sweep", "large.png", "--thresholds", "1,2", "--region", "centre", "--out", "out"})
            .status,
        0);
    const std::string before = slurp(path("out/sweep.csv"));
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{"--region", "86,36"}, std::vector<std::string>{}}) {
        std::vector<std::string> arguments = {"sweep", "large.png", "--thresholds", "1,2",
                                              "--out", "out",       "--resume"};
        arguments.insert(arguments.end(), other.begin(), other.end());
        const TwinRun refused = run(arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("is the journal of another sweep"), std::string::npos)
            << refused.err;
        EXPECT_EQ(slurp(path("out/sweep.csv")), before);
    }
    const TwinRun same = run({"sweep", "large.png", "--thresholds", "1,2", "--region", "centre",
                              "--out", "out", "--resume"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(slurp(path("out/sweep.csv")), before);
}

}  // namespace
