// Cut pictures through the twin as a user runs it: what it writes for a cut file depends on
// the file's bytes alone, not on what glibc's allocator leaves in fresh memory, and a sweep
// gives a cut picture the same row whether or not a good picture was read before it.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixture_files.h"
#include "format_samples.h"
#include "twin_process.h"

namespace wavebench::test {
void PrintTo(const FormatSample& sample, std::ostream* out) {
    *out << sample.name;
}
}  // namespace wavebench::test

namespace wavebench {
namespace {

namespace fs = std::filesystem;
using test::runTwin;
using test::slurp;
using test::TwinRun;
using test::writeBytes;

class TwinFolder : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
    fs::path root() const { return fs::path(temp_.path().toStdString()); }
    fs::path made(const std::string& name) const {
        fs::create_directories(root() / name);
        return root() / name;
    }

  private:
    QTemporaryDir temp_;
};

class CutFileTwin : public TwinFolder, public testing::WithParamInterface<test::FormatSample> {};

// What the twin says and writes for one load, with glibc filling fresh memory with `fill`.
struct Written {
    int status;
    std::string err;
    std::string picture;  // Picture1.npy, empty when nothing was written
};

Written loadWith(const fs::path& dir, const fs::path& scratch, int fill) {
    const fs::path out = dir / ("out-" + std::to_string(fill));
    fs::create_directories(out);
    const TwinRun run = runTwin({"cut", "load", "--out", out.filename().string()}, dir, scratch,
                                {"MALLOC_PERTURB_=" + std::to_string(fill)});
    return {run.status, run.err, slurp(out / "Picture1.npy")};
}

TEST_P(CutFileTwin, WritesTheSameUnderAnyAllocatorFilling) {
    const QByteArray& whole = GetParam().bytes;
    const fs::path scratch = made("scratch");
    for (const qsizetype length :
         {whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4, whole.size() - 1}) {
        SCOPED_TRACE(std::to_string(length) + " of " + std::to_string(whole.size()) + " bytes");
        const fs::path dir = made("cut-" + std::to_string(length));
        writeBytes(dir / "cut", whole.left(length));
        const Written low = loadWith(dir, scratch, 1);
        const Written high = loadWith(dir, scratch, 254);
        EXPECT_EQ(low.status, high.status);
        EXPECT_EQ(low.err, high.err);
        EXPECT_TRUE(low.picture == high.picture) << "Picture1.npy differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CutFileTwin, testing::ValuesIn(test::formatSamples()),
                         [](const testing::TestParamInfo<test::FormatSample>& info) {
                             return std::string(info.param.name);
                         });

// Everything of a sweep row but the picture's name, for the cut picture.
std::string rowOf(const std::string& csv, const std::string& picture) {
    const std::size_t at = csv.find(picture + ",");
    if (at == std::string::npos) return {};
    return csv.substr(at, csv.find('\n', at) - at);
}

// One job, and a good picture of the cut one's size, so the cut picture's decoder is the
// most likely to be handed the very memory that held the good one's pixels.
TEST_F(TwinFolder, SweepGivesACutPictureTheSameRowAfterAGoodOne) {
    QImage good = test::patterned(60, 50);
    good.invertPixels();
    QByteArray bmp = test::encode(test::patterned(60, 50), "bmp");
    bmp.chop(bmp.size() / 3);
    const fs::path both = made("both");
    const fs::path alone = made("alone");
    writeBytes(both / "a-good.bmp", test::encode(good, "bmp"));
    writeBytes(both / "b-cut.bmp", bmp);
    writeBytes(alone / "b-cut.bmp", bmp);
    const fs::path scratch = made("scratch");
    for (const fs::path& dir : {both, alone}) {
        const TwinRun run = runTwin(
            {"sweep", ".", "--out", "out", "--thresholds", "0,8", "--jobs", "1"}, dir, scratch);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string row = rowOf(slurp(alone / "out" / "sweep.csv"), "./b-cut.bmp");
    ASSERT_FALSE(row.empty()) << "the cut picture has no row";
    EXPECT_EQ(rowOf(slurp(both / "out" / "sweep.csv"), "./b-cut.bmp"), row);
}

}  // namespace
}  // namespace wavebench
