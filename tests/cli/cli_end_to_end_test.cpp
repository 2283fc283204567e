// Runs the wavebench-cli executable as a user would and checks what it writes.

#include <gtest/gtest.h>

#include "twin_test.h"
#include "wavebench_version.h"

#include <QColor>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using wavebench::test::expectRefusedWritingNothing;
using wavebench::test::slurp;
using wavebench::test::TwinRun;

// Reads a two-dimensional .npy array as a flat vector, row by row, so element (r, c) is at r *
// columns + c. T must be the type that descr names: the bytes are copied as they are, without
// conversion. Mismatches are reported with EXPECT, so the caller goes on with what is returned.
template <typename T>
std::vector<T> readNpy(const fs::path& path, const std::string& descr, int rows, int columns) {
    const std::string bytes = slurp(path);
    EXPECT_GE(bytes.size(), 10u);
    // The header's length is two bytes, low byte first, at offset 8, and the text starts at 10.
    // Without the unsigned casts a byte of 0x80 or more would be sign-extended and spoil the sum.
    const std::size_t headerLength =
        static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    const std::string header = bytes.substr(10, headerLength);
    EXPECT_NE(header.find("'descr': '" + descr + "'"), std::string::npos) << header;
    EXPECT_NE(
        header.find("'shape': (" + std::to_string(rows) + ", " + std::to_string(columns) + ")"),
        std::string::npos)
        << header;
    // Zero-filled at full size before anything is copied, so a caller can index it even when the
    // file has the wrong length.
    std::vector<T> values(static_cast<std::size_t>(rows) * columns);
    EXPECT_EQ(bytes.size(), 10 + headerLength + values.size() * sizeof(T));
    // The same condition as the check above: EXPECT does not stop the function, and copying from a
    // short file would read past its end.
    if (bytes.size() == 10 + headerLength + values.size() * sizeof(T)) {
        std::memcpy(values.data(), bytes.data() + 10 + headerLength, values.size() * sizeof(T));
    }
    return values;
}

// Adds the making of input pictures to the shared fixture, whose path and run the tests use for
// their files and for starting the program.
class CliTest : public wavebench::test::TwinTest {
  protected:
    // The file type follows from the extension. The tests use png and bmp, which keep colours
    // exactly; a lossy type would upset the exact values expected later.
    std::string writePicture(const std::string& name, int width, int height, QColor colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const std::string file = path(name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(file)));
        return file;
    }
};

TEST_F(CliTest, GreyFullCycleIsExact) {
    // Larger than the 128 x 128 panes both ways, so the pane holds only part of it. No step is
    // named, so the default cycle runs.
    const std::string picture = writePicture("grey.png", 200, 150, QColor(100, 100, 100));
    const std::string out = path("out").string();
    const TwinRun result = run({picture, "--out", out});
    // ASSERT rather than EXPECT: after a failed run there would be no files for the rest to read.
    ASSERT_EQ(result.status, 0) << result.err;

    // A uniform channel has no detail at all, so any positive threshold zeroes every
    // detail coefficient, and the grey rebuild is exact.
    EXPECT_NE(result.out.find("Cr 100.00 %, Y 100.00 %, Cb 100.00 %"), std::string::npos)
        << result.out;
    // No error at all makes the PSNR infinite, so "inf" says the same as the comparison of the
    // arrays below.
    EXPECT_NE(result.out.find("R inf, G inf, B inf, overall inf"), std::string::npos) << result.out;

    const auto source = readNpy<std::int32_t>(fs::path(out) / "Picture1.npy", "<i4", 128, 128);
    const auto rebuilt = readNpy<std::int32_t>(fs::path(out) / "PictureF.npy", "<i4", 128, 128);
    EXPECT_EQ(source, rebuilt);
    // 65793 is 0x010101, which puts one level in all three bytes: grey 100 is the word 6579300.
    EXPECT_EQ(source[0], 100 * 65793);

    // The Y plane: a 4 x 4 corner of 100 (five levels), zero elsewhere in the region and
    // untouched zeros outside it.
    const auto waveY = readNpy<float>(fs::path(out) / "WaveY.npy", "<f4", 152, 152);
    // Planes are 152 wide, so (row, column) is row * 152 + column. Five halvings of 128 leave 4:
    // (3, 3) is the corner's last value, (3, 4) and (4, 0) are the first beyond it, and (130, 140)
    // is past the 128 region.
    EXPECT_EQ(waveY[3 * 152 + 3], 100.0f);
    EXPECT_EQ(waveY[3 * 152 + 4], 0.0f);
    EXPECT_EQ(waveY[4 * 152 + 0], 0.0f);
    EXPECT_EQ(waveY[130 * 152 + 140], 0.0f);

    for (const char* name :
         {"Picture1", "PictureR", "PictureG", "PictureB", "PictureCr", "PictureY", "PictureCb",
          "PictureWCr", "PictureWY", "PictureWCb", "PictureF"}) {
        const QImage shown(
            QString::fromStdString((fs::path(out) / (std::string(name) + ".png")).string()));
        EXPECT_EQ(shown.size(), QSize(128, 128)) << name;
    }
    // Compared whole, so the order of the fields and the default texts are fixed as well.
    EXPECT_EQ(slurp(fs::path(out) / "settings.txt"),
              "PogrCr=10\nCountCr=4\nPogrY=5\nCountY=5\nPogrCb=10\nCountCb=4\n");
}

// Names the steps one by one and stops before the transform, to see what each leaves in its panes.
TEST_F(CliTest, StepsRunInOrderOnTheWorkedColour) {
    // Red 64, green 128, blue 192: split words 64, 128 * 256, 192 * 65536; Cr 90, Y 116 and
    // Cb 171.75 -> 172, worked out from the integer coefficients over 256.
    const std::string picture = writePicture("colour.bmp", 128, 128, QColor(64, 128, 192));
    const std::string out = path("steps").string();
    const TwinRun result =
        run({picture, "load", "split", "ycbcr", "CountY=9", "PogrCr=2,5", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const fs::path dir(out);
    // A split pane keeps its channel in that channel's own byte, red the lowest, so green 128 is
    // 32768. The picture is uniform, and index 77 could be another pixel just as well.
    EXPECT_EQ(readNpy<std::int32_t>(dir / "PictureR.npy", "<i4", 128, 128)[77], 64);
    EXPECT_EQ(readNpy<std::int32_t>(dir / "PictureG.npy", "<i4", 128, 128)[77], 128 * 256);
    EXPECT_EQ(readNpy<std::int32_t>(dir / "PictureB.npy", "<i4", 128, 128)[77], 192 * 65536);
    // These panes hold greys, the level repeated in all three bytes, hence the factor 65793.
    EXPECT_EQ(readNpy<std::int32_t>(dir / "PictureCr.npy", "<i4", 128, 128)[77], 90 * 65793);
    EXPECT_EQ(readNpy<std::int32_t>(dir / "PictureY.npy", "<i4", 128, 128)[77], 116 * 65793);
    EXPECT_EQ(readNpy<std::int32_t>(dir / "PictureCb.npy", "<i4", 128, 128)[77], 172 * 65793);
    // No codec command ran, so the count text stays as typed; the panes not painted show
    // the background.
    EXPECT_NE(slurp(dir / "settings.txt").find("CountY=9\n"), std::string::npos);
    EXPECT_NE(slurp(dir / "settings.txt").find("PogrCr=2,5\n"), std::string::npos);
    // PictureF was not painted, so it holds the background, 240 in each byte.
    EXPECT_EQ(readNpy<std::int32_t>(dir / "PictureF.npy", "<i4", 128, 128)[0], 0x00F0F0F0);
}

// Gives the three counts texts that cannot be used as they stand: one too large, one without
// digits and one with a fraction.
TEST_F(CliTest, CorrectedCountTextsAreWrittenBack) {
    const std::string picture = writePicture("c.png", 16, 16, QColor(10, 200, 30));
    const std::string out = path("counts").string();
    const TwinRun result =
        run({picture, "CountY=9", "CountCb=abc", "CountCr=2.5", "transform", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string settings = slurp(fs::path(out) / "settings.txt");
    // The fraction keeps its text although 2 is the count used; the other two texts are replaced
    // by the counts that took their place.
    EXPECT_NE(settings.find("CountCr=2.5\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("CountY=7\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("CountCb=1\n"), std::string::npos) << settings;
    // The report gives the counts used: 2.5 rounds to even, 9 is held at 7, no digits is 1.
    EXPECT_NE(result.out.find("transform: thresholds Cr 10, Y 5, Cb 10; level counts Cr 2, Y 7, "
                              "Cb 1\n"),
              std::string::npos)
        << result.out;
}

// Checks the report line by line, as well as that settings without a named step do not keep the
// default cycle from running.
TEST_F(CliTest, SettingsAloneRunTheWholeCycle) {
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y) {
        // Red and green rise from 0 to 254 and blue falls from 255 to 65, so no channel leaves its
        // range. The ramps give the transform real detail, unlike the uniform pictures of the
        // other tests.
        for (int x = 0; x < 128; ++x) image.setPixel(x, y, qRgb(2 * x, 2 * y, 255 - x - y / 2));
    }
    const std::string picture = path("ramps.png").string();
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    const std::string out = path("settings-only").string();
    const TwinRun result = run({picture, "CountY=3", "PogrCr=2,5", "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;

    // The steps as typed, then the default cycle, each codec command stating what it used.
    const std::vector<std::string> lineStarts = {
        "set: CountY=3",
        "set: PogrCr=2,5",
        "load: ",
        "split",
        "ycbcr",
        "transform: detail coefficients set to zero by the threshold: ",
        "transform: detail coefficients 0 after the transform: ",
        "transform: detail energy kept by the threshold: ",
        "transform: thresholds Cr 2, Y 5, Cb 10; level counts Cr 4, Y 3, Cb 4",
        "restore: PSNR of PictureF against Picture1: ",
        "restore: PSNR of PictureF against Picture1 limited to 16..234: ",
        "restore: SSIM of PictureF against Picture1: R 0.",
        "restore: level counts Cr 4, Y 3, Cb 4",
        "wrote ",
    };
    // Takes one output line for each expected start, so a missing, extra or misplaced line shifts
    // the rest and fails. Only the starts are compared, as the measured figures follow them; the
    // typed 2,5 must be reported as the threshold 2.
    std::istringstream lines(result.out);
    for (const std::string& start : lineStarts) {
        std::string line;
        // Stops at the first missing line and prints the whole output.
        ASSERT_TRUE(std::getline(lines, line)) << result.out;
        EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    }
    // Three levels of Y: an averages corner of 16 x 16 ramp values, none of them 0.
    const auto waveY = readNpy<float>(fs::path(out) / "WaveY.npy", "<f4", 152, 152);
    // Three halvings of 128 leave 16, so (0, 0) and (15, 15) are the first and last of the corner.
    EXPECT_NE(waveY[0], 0.0f);
    EXPECT_NE(waveY[15 * 152 + 15], 0.0f);
    EXPECT_NE(slurp(fs::path(out) / "settings.txt").find("CountY=3\n"), std::string::npos);
}

// Covers a missing file, a file that is no picture, a misspelt step, an unknown field, no output
// folder and an output name already taken by a file. Each message must contain the word at fault.
TEST_F(CliTest, RefusalsWriteNothing) {
    const std::string picture = writePicture("ok.png", 8, 8, QColor(1, 2, 3));
    fs::path notPicture = path("notes.jpg");
    // The name promises a JPEG and the content is text, so the refusal has to come from reading
    // the file.
    std::ofstream(notPicture) << "this is text, not a JPEG\n";
    // An ordinary file under the name that a case below gives as its output folder.
    std::ofstream(path("plain-file")) << "x";

    struct Case {
        std::vector<std::string> arguments;
        std::string expectedInMessage;
    };
    const std::string out = path("never").string();
    const std::vector<Case> cases = {
        {{path("missing.png").string(), "--out", out}, "missing.png"},
        {{notPicture.string(), "--out", out}, "notes.jpg"},
        {{picture, "transfrom", "--out", out}, "transfrom"},
        {{picture, "PogrQ=1", "--out", out}, "PogrQ"},
        {{picture}, "--out"},
        {{picture, "--out", path("plain-file").string()}, "plain-file"},
    };
    for (const Case& c : cases)
        expectRefusedWritingNothing(run(c.arguments), c.expectedInMessage, out);
}

// Latin-1 bytes, no UTF-8: the twin opens the file by these bytes and names it with them
// escaped. QTemporaryDir cannot remove a name it cannot spell as text, so the test does.
TEST_F(CliTest, NameThatIsNoUtf8) {
    const std::string plain = writePicture("plain.png", 40, 30, QColor(10, 200, 90));
    const std::string raw = path("\xFF\xFE.png").string();
    fs::copy_file(plain, raw);
    // Declared right after the copy, so the file is also removed when a failing ASSERT leaves the
    // test early.
    const wavebench::test::RemovedAtEnd removal{raw};

    const TwinRun byRaw = run({raw, "--out", path("raw").string()});
    ASSERT_EQ(byRaw.status, 0) << byRaw.err;
    EXPECT_EQ(byRaw.err, "");
    // The same picture under a plain name gives the files to compare with: the name must have no
    // effect on the results.
    ASSERT_EQ(run({plain, "--out", path("plain").string()}).status, 0);
    for (const char* file : {"Picture1.npy", "PictureF.npy", "WaveY.npy"}) {
        EXPECT_EQ(slurp(path("raw") / file), slurp(path("plain") / file)) << file;
    }

    const std::string out = path("never").string();
    // The doubled backslashes expect the escapes spelt out as text, not the bytes themselves. The
    // file was never made, so this name differs in its last byte from the one copied above.
    expectRefusedWritingNothing(run({path("\xFF\xFD.png").string(), "--out", out}),
                                "\\xFF\\xFD.png\": no such file", out);
}

// Looks only for words that the help must contain, so its wording and layout can change freely.
TEST_F(CliTest, HelpExplainsTheStepsAndFiles) {
    const TwinRun result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* word :
         {"Usage", "split", "ycbcr", "transform", "restore", "clear", "FIELD=TEXT", "--out", ".npy",
          "settings.txt", "PSNR", "SSIM", "16..234", "level counts used", "sweep --help",
          "Merge:", "Encode:", "Decode:"}) {
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
    // The sweep's options are its own help's.
    EXPECT_EQ(result.out.find("--thresholds-cb"), std::string::npos);
}

// Runs the plain command and the sweep with the same mistakes and compares exit status and both
// streams: 0 for an answer, 1 for a faulty command line, 2 for a folder that cannot be created.
TEST_F(CliTest, BothCommandsAnswerAndFailAlike) {
    const std::string picture = writePicture("ok.png", 8, 8, QColor(1, 2, 3));
    std::ofstream(path("plain-file")) << "x";
    // A path beneath an ordinary file, where no folder can be made whatever the user's rights.
    const std::string underFile = (path("plain-file") / "out").string();
    const std::string version = std::string("wavebench-cli ") + wavebench::kWavebenchVersion + "\n";
    const std::string outMissing =
        "wavebench-cli: --out needs a value (--out DIR)\n(see wavebench-cli --help)\n";
    // Left open after the path, without a line end, so only this beginning is compared and not the
    // reason that follows.
    const std::string cannotCreate = "wavebench-cli: cannot create the folder \"" + underFile;

    // Each stream's expected text is its beginning, or the whole of it when it is empty
    // or ends a line.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    // The two folder failures differ in their output: the plain command has already reported its
    // load by then, while the sweep has printed nothing.
    const std::vector<Case> cases = {
        {{"--version"}, 0, version, ""},
        {{"sweep", "--version"}, 0, version, ""},
        {{"-h"}, 0, "Usage: wavebench-cli", ""},
        {{"sweep", "-h"}, 0, "Usage: wavebench-cli sweep ", ""},
        {{picture, "--out"}, 1, "", outMissing},
        {{"sweep", picture, "--out"}, 1, "", outMissing},
        {{picture, "--out", underFile}, 2, "load:", cannotCreate},
        {{"sweep", picture, "--out", underFile}, 2, "", cannotCreate},
    };
    auto expectText = [](const std::string& text, const std::string& expected,
                         const std::string& label) {
        // Emptiness is tested first because back() may not be called on an empty string. An empty
        // expectation thus demands an empty stream, not any text at all.
        if (expected.empty() || expected.back() == '\n') {
            EXPECT_EQ(text, expected) << label;
        } else {
            EXPECT_EQ(text.rfind(expected, 0), 0u) << label << "\n" << text;
        }
    };
    for (const Case& c : cases) {
        const TwinRun result = run(c.arguments);
        // The arguments name the case in a failure message, as the loop itself would not show
        // which one failed.
        const std::string label = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(result.status, c.status) << label << "\n" << result.err;
        expectText(result.out, c.out, label);
        expectText(result.err, c.err, label);
    }
}

}  // namespace
