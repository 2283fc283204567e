// Decompression bombs of every format the loader reads. The twin, its address space
// limited, must refuse each with a message naming the file and why, or load it, within
// 300 MiB, whether it loads the file or (as the sweep does, for its digest) the file's bytes
// read once into memory; and a load that runs out of memory all the same is refused as any
// other, with the loader (and so the window) going on.
//
// BOMB_FILES_DIR=folder keeps the made files there, for measuring the twin by hand.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "bomb_files.h"
#include "fixture_files.h"
#include "pictures/picture_loader.h"
#include "twin_process.h"

namespace wavebench {

namespace test {
// Test names and failures show the bomb by its name, not its bytes.
void PrintTo(const Bomb& bomb, std::ostream* out) {
    *out << bomb.name;
}
}  // namespace test

namespace {

namespace fs = std::filesystem;
using test::Bomb;

// The twin rests at 20-odd MiB resident, with some 100 MiB of address space mapped.
constexpr long kPeakLimitKiB = 300 * 1024;
constexpr std::uint64_t kAddressSpaceLimit = std::uint64_t(300) << 20;

class BombFile : public ::testing::TestWithParam<Bomb> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        const char* keep = std::getenv("BOMB_FILES_DIR");
        dir_ = keep && *keep ? fs::path(keep) : fs::path(temp_.path().toStdString()) / "bombs";
        fs::create_directories(dir_);
        scratch_ = fs::path(temp_.path().toStdString()) / "scratch";
        fs::create_directories(scratch_);
        test::writeBytes(dir_ / GetParam().name, GetParam().make());
    }

    // The twin run on the bomb, its address space limited where that can be measured.
    test::TwinRun runTwinOnBomb(const std::vector<std::string>& arguments) const {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's shadow memory takes terabytes of address space.
        return test::runTwin(arguments, dir_, scratch_);
#else
        test::TwinRun run = test::runTwinWithin(kAddressSpaceLimit, arguments, dir_, scratch_);
        EXPECT_LT(run.peakKiB, kPeakLimitKiB) << "peak resident memory of the twin";
        return run;
#endif
    }

    QTemporaryDir temp_;
    fs::path dir_;
    fs::path scratch_;
};

TEST_P(BombFile, TwinRefusesOrLoadsWithinItsMemory) {
    const Bomb& bomb = GetParam();
    const fs::path out = scratch_ / "out";
    const test::TwinRun run = runTwinOnBomb({bomb.name, "--out", out.string()});
    if (*bomb.reason == '\0') {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::exists(out / "Picture1.npy"));
        return;
    }
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.rfind(std::string("wavebench-cli: Cannot load \"") + bomb.name + "\": ", 0),
              0u)
        << run.err;
    EXPECT_NE(run.err.find(bomb.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_FALSE(fs::exists(out));
}

// The sweep reads each picture into memory once and decodes those bytes: the same budget
// and checks hold there. One thread, so that its stack alone is mapped beside the twin's.
TEST_P(BombFile, SweepFromTheBytesInMemoryRefusesOrMeasuresWithinItsMemory) {
    const Bomb& bomb = GetParam();
    const fs::path out = scratch_ / "sweep";
    const test::TwinRun run = runTwinOnBomb(
        {"sweep", bomb.name, "--thresholds", "0", "--jobs", "1", "--out", out.string()});
    std::ifstream file(out / "sweep.csv", std::ios::binary);
    const std::string csv{std::istreambuf_iterator<char>(file), {}};
    const std::string row = std::string(bomb.name) + ",";
    if (*bomb.reason == '\0') {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(csv.find("\n" + row), std::string::npos) << csv;
        return;
    }
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.err.rfind(
                  std::string("wavebench-cli: skipped: Cannot load \"") + bomb.name + "\": ", 0),
              0u)
        << run.err;
    EXPECT_NE(run.err.find(bomb.reason), std::string::npos) << run.err;
    EXPECT_EQ(csv.find("\n" + row), std::string::npos) << csv;
}

INSTANTIATE_TEST_SUITE_P(Formats, BombFile, ::testing::ValuesIn(test::bombs()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Address space mapped now, from the kernel's own count.
std::uint64_t mappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) << 10;
    }
    return 0;
}

// In a child, whose address space is then limited to a little more than it already maps:
// a picture within every decoding limit that needs more than that is refused as too large,
// and the next load works as before. The exit status says which step failed.
int loadWithLittleMemory(const std::string& large, const std::string& small) {
    try {
        loadPictureFile(small);  // the SVG plugin and its libraries, mapped before the limit
    } catch (const PictureLoadError&) {
        return 10;
    }
    const rlimit limit{mappedBytes() + (std::uint64_t(48) << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 11;
    try {
        loadPictureFile(large);
        return 12;
    } catch (const PictureLoadError& error) {
        if (error.reason() != PictureLoadReason::TooLarge) return 13;
        if (std::string(error.what()).find(large) == std::string::npos) return 14;
    }
    // The same from the file's bytes read into memory, as the sweep reads it.
    try {
        std::string sha256;
        loadPictureFileWithDigest(large, sha256);
        return 16;
    } catch (const PictureLoadError& error) {
        if (error.reason() != PictureLoadReason::TooLarge) return 17;
    }
    try {
        loadPictureFile(small);
    } catch (const PictureLoadError&) {
        return 15;
    }
    return 0;
}

TEST(LoadWithoutMemory, IsRefusedAsTooLargeAndTheLoaderGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory takes terabytes of address space";
#else
    const test::FixtureDir dir;
    // 4 million segments in 16 MiB of text: within the SVG limits, but a document of some
    // hundred megabytes.
    const std::string large =
        test::utf8(dir.writeBytes("long-path.svg", test::svgOfLongPath(3900000)));
    const std::string small = test::utf8(dir.writeBytes("short-path.svg", test::svgOfLongPath(10)));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(loadWithLittleMemory(large, small));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see loadWithLittleMemory for the failed step";
#endif
}

}  // namespace
}  // namespace wavebench
