// Faults that must lose nothing: a full disk under the twin's results and its sweep, two
// sweeps into one folder, a report written to a full standard output.

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "frontend/real_files/coded_files.h"
#include "frontend/sweep/sweep_folder_lock.h"
#include "twin_test.h"

namespace {

namespace fs = std::filesystem;
using wavebench::test::listing;
using wavebench::test::runTwin;
using wavebench::test::slurp;
using wavebench::test::TwinRun;

// Every file under a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : listing(dir)) {
        if (fs::is_regular_file(dir / name)) files[name] = slurp(dir / name);
    }
    return files;
}

// A disk with no room left under one folder of the test. Where the test may make a mount
// namespace of its own (as root), a small tmpfs mounted there and then filled to the last
// byte; otherwise a limit on the size of any file written (RLIMIT_FSIZE, with SIGXFSZ
// ignored, both inherited by the twin) stands in for it once fill() is called.
class FullDisk {
  public:
    explicit FullDisk(fs::path at) : at_(std::move(at)) {
        fs::create_directories(at_);
        tmpfs_ = ::unshare(CLONE_NEWNS) == 0 &&
                 ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                 ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=4m") == 0;
    }
    ~FullDisk() {
        clear();
        if (tmpfs_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isTmpfs() const { return tmpfs_; }

    void fill() {
        if (tmpfs_) {
            std::FILE* filler = std::fopen((at_ / "filler").c_str(), "wb");
            ASSERT_NE(filler, nullptr);
            const std::string block(4096, 'x');
            while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
            }
            std::fclose(filler);
            return;
        }
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        limited_ = true;
    }

    // Room again.
    void clear() {
        fs::remove(at_ / "filler");
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &before_);
            ::signal(SIGXFSZ, SIG_DFL);
            limited_ = false;
        }
    }

  private:
    fs::path at_;
    bool tmpfs_ = false;
    bool limited_ = false;
    rlimit before_{};
};

class FaultsTest : public wavebench::test::TwinTest {
  protected:
    std::string writePicture(const std::string& name, int shift) {
        QImage image(128, 128, QImage::Format_RGB32);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                image.setPixel(x, y, qRgb((x + shift) % 256, (y * 2 + shift) % 256, (x ^ y) % 256));
            }
        }
        EXPECT_TRUE(image.save(QString::fromStdString(path(name).string())));
        return path(name).string();
    }

    // Neither a file of the earlier results changed nor a temporary left behind.
    static void expectUntouched(const std::map<std::string, std::string>& before,
                                const fs::path& out) {
        const std::map<std::string, std::string> after = contents(out);
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, bytes] : before) {
            const auto found = after.find(name);
            ASSERT_NE(found, after.end()) << name;
            EXPECT_TRUE(found->second == bytes) << name << " changed";
        }
    }
};

TEST_F(FaultsTest, FullDiskLeavesTheEarlierResults) {
    const std::string first = writePicture("first.png", 0);
    const std::string second = writePicture("second.png", 90);
    FullDisk disk(path("disk"));
    struct Case {
        std::string name;
        std::vector<std::string> earlier, later;
    };
    const fs::path out = path("disk") / "out";
    std::vector<Case> cases = {
        {"plain run", {first, "--out", out.string()}, {second, "--diff", "--out", out.string()}},
        {"sweep",
         {"sweep", first, "--thresholds", "1,2", "--out", out.string()},
         {"sweep", first, second, "--thresholds", "0,1,2,3", "--out", out.string()}},
    };
    if (wavebench::realFilesBuilt()) {
        const std::string file = (out / "picture.wbc").string();
        cases.push_back({"encode",
                         {"encode", first, "--out", file},
                         {"encode", second, "CountY=1", "--out", file}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (disk.isTmpfs() ? " on a full tmpfs" : " under a file size limit"));
        disk.clear();
        fs::remove_all(out);
        fs::create_directories(out);
        ASSERT_EQ(run(c.earlier).status, 0);
        const std::map<std::string, std::string> before = contents(out);
        ASSERT_FALSE(before.empty());

        disk.fill();
        const TwinRun result = run(c.later);
        EXPECT_EQ(result.status, 2) << result.err;
        // The message names the file that could not be written.
        EXPECT_NE(result.err.find("cannot write \"" + (out / "").string()), std::string::npos)
            << result.err;
        expectUntouched(before, out);
    }
}

TEST_F(FaultsTest, SecondSweepIntoAFolderFailsAtOnce) {
    const std::string picture = writePicture("p.png", 7);
    const fs::path out = path("out");
    ASSERT_EQ(run({"sweep", picture, "--thresholds", "1", "--out", out.string()}).status, 0);
    const std::map<std::string, std::string> before = contents(out);
    {
        // This process stands for the other sweep, holding the folder as a sweep does.
        const wavebench::SweepFolderLock other(out.string());
        const TwinRun busy = run({"sweep", picture, "--thresholds", "2", "--out", out.string()});
        EXPECT_EQ(busy.status, 2);
        EXPECT_NE(busy.err.find("another sweep is writing into \"" + out.string() + "\""),
                  std::string::npos)
            << busy.err;
        expectUntouched(before, out);
    }
    // Free again: the new table replaces the earlier one, which is said.
    const TwinRun again = run({"sweep", picture, "--thresholds", "2", "--out", out.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("sweep.csv\" exists and is replaced once the new sweep is complete"),
              std::string::npos)
        << again.err;
    EXPECT_NE(slurp(out / "sweep.csv"), before.at("sweep.csv"));
    EXPECT_EQ(contents(out).size(), before.size());
}

TEST_F(FaultsTest, ReportToAFullOutputFails) {
    const std::string picture = writePicture("p.png", 3);
    const std::vector<std::vector<std::string>> commands = {
        {"--version"},
        {"--help"},
        {picture, "--out", path("plain").string()},
        {"sweep", picture, "--thresholds", "1", "--out", path("sweep").string()},
    };
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments.front());
        const TwinRun result = runTwin(arguments, path(""), path(""), {}, "/dev/full");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("cannot write the report to standard output"), std::string::npos)
            << result.err;
    }
}

// Entries of a swept folder that are no picture files by kind are named with why, on
// stderr and in sweep.json; the sweep itself goes on and succeeds.
TEST_F(FaultsTest, SweptFolderNamesWhatItLeavesOut) {
    fs::create_directory(path("in"));
    writePicture("in/a.png", 1);
    ASSERT_EQ(::mkfifo(path("in/pipe.png").c_str(), 0644), 0);
    fs::create_symlink(path("in/loop-b.png"), path("in/loop-a.png"));
    fs::create_symlink(path("in/loop-a.png"), path("in/loop-b.png"));
    fs::create_symlink(path("in/nowhere.png"), path("in/dangling.png"));
    fs::create_symlink("/dev/null", path("in/device.png"));
    fs::create_directory(path("in/sub"));  // folders are not looked into, by the rule

    const fs::path out = path("out");
    const TwinRun result =
        run({"sweep", path("in").string(), "--thresholds", "1", "--out", out.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string json = slurp(out / "sweep.json");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"dangling.png", "the link points to a file that does not exist"},
        {"device.png", "a device, not a picture file"},
        {"loop-a.png", "the link leads round in a loop"},
        {"loop-b.png", "the link leads round in a loop"},
        {"pipe.png", "a named pipe, not a picture file"},
    };
    std::string leftOut = "\"left_out\": [";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, reason] = expected[i];
        leftOut += std::string(i == 0 ? "" : ", ") + "{\"file\": \"" +
                   (path("in") / name).string() + "\", \"reason\": \"" + reason + "\"}";
        EXPECT_NE(result.err.find("sweep: left out \"" + (path("in") / name).string() +
                                  "\": " + reason + "\n"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_NE(json.find(leftOut + "],\n"), std::string::npos) << json;
    EXPECT_EQ(json.find("sub"), std::string::npos);
}

// A damaged TIFF gives the twin's one message, without libtiff's own lines before it.
TEST_F(FaultsTest, DamagedTiffGivesOneMessage) {
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 150));
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "TIFF"));
    const fs::path cut = path("cut.tif");
    std::ofstream(cut, std::ios::binary).write(tiff.constData(), tiff.size() / 2);
    const TwinRun result = run({cut.string(), "--out", path("out").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("wavebench-cli: Cannot load \"" + cut.string() + "\"", 0), 0u)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

}  // namespace
