// The coefficient file: its bytes by hand, every refusal, and encode-then-decode against the
// plain reference pipeline with rounded planes, on the samples and a random corpus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "codec/commands.h"
#include "codec/rounded_planes.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/real_files/coefficient_file.h"
#include "naive_reference.h"
#include "pictures/picture_loader.h"
#include "test_support.h"

namespace wavebench {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using reference::kSide;

// A 2 x 1 region whose bytes can be written out by hand.
RoundedPlanes tinyPlanes() {
    // Three planes of two 16-bit values make 12 bytes before compression. The values include both
    // ends of the 16-bit range, and the threshold and picture width of 300 need two bytes, so a
    // wrong byte order shows.
    RoundedPlanes planes;
    planes.w = 2;
    planes.h = 1;
    planes.channels = {{{-3, 1}, {5, 2}, {300, 7}}};
    planes.picture = {300, 2};
    planes.values = {{{0, -1}, {1, 127}, {-32768, 32767}}};
    return planes;
}

// Fixes the layout byte by byte, so a change to the format fails here even if writer and reader
// change together.
TEST(CoefficientFile, HeaderByHand) {
    const Bytes file = codeCoefficientFile(tinyPlanes());
    // The slices below would run past the end of a shorter file.
    ASSERT_GE(file.size(), kCoefficientFileHeader);
    const Bytes header(file.begin(), file.begin() + kCoefficientFileHeader);
    // Numbers of more than one byte are little-endian: 300 = 0x012C is written 2C 01, and -3 in 16
    // bits is 0xFFFD, written FD FF.
    const Bytes want = {
        0x89, 'W',  'B', 'C', 0x0D, 0x0A, 0x1A, 0x0A,  // magic
        1,                                             // version
        2,    0,    1,   0,                            // region 2 x 1
        0x2C, 0x01, 0,   0,   2,    0,    0,    0,     // picture 300 x 2
        0xFD, 0xFF, 1,                                 // Cr: threshold -3, count 1
        5,    0,    2,                                 // Y: 5, 2
        0x2C, 0x01, 7,                                 // Cb: 300, 7
    };
    // The fields add up to 8 + 1 + 4 + 8 + 9 = 30 bytes; the last four of the header hold the
    // frame's length and are checked apart, as the length depends on the compression.
    ASSERT_EQ(want.size(), kCoefficientFileHeader - 4);
    EXPECT_EQ(Bytes(header.begin(), header.begin() + 30), want);
    // The top byte is made unsigned before its shift, since a byte of 0x80 or more would reach the
    // sign bit of an int.
    const std::uint32_t frame = header[30] | header[31] << 8 | header[32] << 16 |
                                static_cast<std::uint32_t>(header[33]) << 24;
    EXPECT_EQ(frame, file.size() - kCoefficientFileHeader);
    // The frame is zstd's: its magic number 0xFD2FB528, little-endian.
    EXPECT_EQ(Bytes(file.begin() + 34, file.begin() + 38), (Bytes{0x28, 0xB5, 0x2F, 0xFD}));
    EXPECT_EQ(readCoefficientFile(file), tinyPlanes());
}

// One way to spoil a good file. The function gets its own copy of the bytes and returns the
// damaged one; lambdas in the table must capture nothing to convert to this pointer type.
struct Damage {
    const char* name;
    Bytes (*apply)(Bytes);
    const char* reason;  // a part of the refusal's message
};

std::ostream& operator<<(std::ostream& out, const Damage& d) {
    return out << d.name;
}

// The offset must lie inside the file. The table uses 8 for the version, 9 for the low byte of the
// region's width, 13 and 14 for the picture's width, 23 and 29 for the level counts of Cr and Cb,
// and 34 for the first byte of the frame.
Bytes withByte(Bytes file, std::size_t at, std::uint8_t value) {
    file[at] = value;
    return file;
}

// A well-formed zstd frame of the wrong size in place of the planes.
Bytes otherFrame(Bytes file) {
    RoundedPlanes bigger = tinyPlanes();
    bigger.w = 3;
    // Each plane must keep w x h values, or coding it would throw. Three planes of three 16-bit
    // values give 18 bytes, while the header kept from the first file still promises 12.
    for (auto& values : bigger.values) values.push_back(0);
    Bytes frame = codeCoefficientFile(bigger);
    frame.erase(frame.begin(), frame.begin() + kCoefficientFileHeader);
    file.resize(kCoefficientFileHeader);
    const auto n = static_cast<std::uint32_t>(frame.size());
    // The length at offset 30 is rewritten to fit the new frame; otherwise the file would be
    // refused for its length before the frame's content was looked at.
    for (int i = 0; i < 4; ++i) file[30 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    file.insert(file.end(), frame.begin(), frame.end());
    return file;
}

// Appends `extra` inside the frame's stated length, as if it were part of the planes.
Bytes withinStatedLength(Bytes file, const Bytes& extra) {
    file.insert(file.end(), extra.begin(), extra.end());
    const auto n = static_cast<std::uint32_t>(file.size() - kCoefficientFileHeader);
    for (int i = 0; i < 4; ++i) file[30 + i] = static_cast<std::uint8_t>(n >> (8 * i));
    return file;
}

// A skippable frame (magic 0x184D2A50) of four bytes, which zstd passes over in silence.
Bytes skippableFrame(Bytes file) {
    return withinStatedLength(std::move(file), {0x50, 0x2A, 0x4D, 0x18, 4, 0, 0, 0, 1, 2, 3, 4});
}

// An empty frame: one byte of content size, 0, and a last raw block of no bytes.
Bytes emptyFrame(Bytes file) {
    return withinStatedLength(std::move(file), {0x28, 0xB5, 0x2F, 0xFD, 0x20, 0, 1, 0, 0});
}

// The same frame without its checksum: the descriptor's flag cleared, the last 4 bytes gone.
Bytes withoutChecksum(Bytes file) {
    file[kCoefficientFileHeader + 4] &= ~0x04;
    file.resize(file.size() - 4);
    return withinStatedLength(std::move(file), {});
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// A refusal must be a CoefficientFileError whose message contains the expected part, so a file
// refused for another reason fails too. An exception of another type is not caught here and fails
// the test.
TEST_P(DamagedFile, IsRefusedWithItsReason) {
    const Bytes file = GetParam().apply(codeCoefficientFile(tinyPlanes()));
    try {
        readCoefficientFile(file);
        FAIL() << "read a damaged file";
    } catch (const CoefficientFileError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFile,
    ::testing::Values(
        Damage{"empty", [](Bytes) { return Bytes{}; }, "not a wavebench coefficient file"},
        Damage{"png", [](Bytes) { return Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0}; },
               "not a wavebench coefficient file"},
        Damage{"magic_only", [](Bytes f) { return Bytes(f.begin(), f.begin() + 8); },
               "ends before its version"},
        Damage{"version_3", [](Bytes f) { return withByte(f, 8, 3); }, "version 3"},
        // A whole picture's file read as one cut to its picture holds too many bytes.
        Damage{"whole_as_cut", [](Bytes f) { return withByte(f, 8, 2); }, "nothing to cut"},
        Damage{"width_0", [](Bytes f) { return withByte(f, 9, 0); }, "a region of 0 x 1"},
        Damage{"width_153", [](Bytes f) { return withByte(f, 9, 153); }, "a region of 153 x 1"},
        Damage{"picture_0", [](Bytes f) { return withByte(withByte(f, 13, 0), 14, 0); },
               "a picture of 0 x 2"},
        Damage{"count_0", [](Bytes f) { return withByte(f, 23, 0); }, "a level count of 0 for Cr"},
        Damage{"count_8", [](Bytes f) { return withByte(f, 29, 8); }, "a level count of 8 for Cb"},
        Damage{"cut_in_header", [](Bytes f) { return Bytes(f.begin(), f.begin() + 20); },
               "inside its header"},
        Damage{"cut_in_planes", [](Bytes f) { return Bytes(f.begin(), f.end() - 1); },
               "cut short: the planes need"},
        Damage{"trailing_byte",
               [](Bytes f) {
                   f.push_back(0);
                   return f;
               },
               "1 bytes after the planes"},
        Damage{"not_zstd", [](Bytes f) { return withByte(f, 34, 0); }, "not a zstd frame"},
        Damage{"damaged_planes",
               [](Bytes f) { return withByte(f, f.size() - 6, f[f.size() - 6] ^ 0x40); }, "zstd"},
        Damage{"frame_of_other_size", otherFrame, "holds 18 bytes, not the 12"},
        Damage{"skippable_frame_after", skippableFrame,
               "12 bytes after the planes' zstd frame, inside its stated length"},
        Damage{"empty_frame_after", emptyFrame,
               "9 bytes after the planes' zstd frame, inside its stated length"},
        Damage{"no_checksum", withoutChecksum, "the planes' zstd frame has no checksum"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every cut of a real file, not only the two above, is refused.
TEST(CoefficientFile, EveryCutIsRefused) {
    const Bytes file = codeCoefficientFile(tinyPlanes());
    // The loop stops short of the full size, which is the one length that must be read.
    for (std::size_t n = 0; n < file.size(); ++n) {
        EXPECT_THROW(readCoefficientFile(Bytes(file.begin(), file.begin() + n)),
                     CoefficientFileError)
            << "cut at " << n;
    }
}

// The writer checks its input as well: a plane one value short of w x h, then a level count of 8,
// one past the largest allowed. The planes are made afresh in between, so the second refusal
// cannot come from the first fault.
TEST(CoefficientFile, RefusesPlanesItCannotHold) {
    RoundedPlanes planes = tinyPlanes();
    planes.values[1].pop_back();
    EXPECT_THROW(codeCoefficientFile(planes), std::invalid_argument);
    planes = tinyPlanes();
    planes.channels[2].levelCount = 8;
    EXPECT_THROW(codeCoefficientFile(planes), std::invalid_argument);
}

// --- encode then decode against the reference ---------------------------------------------

// The pane against the reference over its top-left w x h (the whole pane by default).
::testing::AssertionResult sameWords(const Pane& pane, const reference::Raster& expected,
                                     int w = kSide, int h = kSide) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pane.point(x, y) != expected[y * kSide + x]) {
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << ": " << pane.point(x, y) << " instead of "
                       << expected[y * kSide + x];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A picture to send through the file and the settings to code it with; the name appears in the
// trace of a failure.
struct Corpus {
    std::string name;
    Picture picture;
    reference::Settings settings;
};

// Runs the cycle, codes its file, decodes the bytes into a fresh workbench and compares it
// with the reference's restore of the rounded planes; returns whether rounding changed
// PictureF at all, so the corpus can show it tells the two restores apart.
bool checkRoundTrip(const Corpus& c) {
    auto bench = std::make_unique<Workbench>();
    for (int k = 0; k < 3; ++k) {
        bench->settings[kChannels[k]] = {std::to_string(c.settings.thresholds[k]),
                                         std::to_string(c.settings.counts[k])};
    }
    showPicture(*bench, c.picture);
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(*bench, command);
    }
    const Pane& source = bench->panes[PaneId::Picture1];
    reference::Raster raster(source.words().begin(), source.words().end());
    const reference::Result want = reference::runPipelineOnRoundedPlanes(raster, c.settings);
    const reference::Result unrounded = reference::runPipeline(raster, c.settings);

    const CodedCycle coded = codeCycle(*bench);
    auto decoded = std::make_unique<Workbench>();
    decodeCoefficientFile(*decoded, coded.file);
    const Panes& got = decoded->panes;
    // A file cut to a small picture (version 2) rebuilds the picture's own pixels exactly
    // and leaves the background to the zeros it reads back; a whole one rebuilds every pane.
    const bool cut = coded.file[8] == kCutCoefficientFileVersion;
    const int w = cut ? std::min(c.picture.width, kSide) : kSide;
    const int h = cut ? std::min(c.picture.height, kSide) : kSide;
    EXPECT_TRUE(sameWords(got[PaneId::PictureCr], want.restoredCr, w, h));
    EXPECT_TRUE(sameWords(got[PaneId::PictureY], want.restoredY, w, h));
    EXPECT_TRUE(sameWords(got[PaneId::PictureCb], want.restoredCb, w, h));
    EXPECT_TRUE(sameWords(got[PaneId::PictureR], want.rebuiltRed, w, h));
    EXPECT_TRUE(sameWords(got[PaneId::PictureG], want.rebuiltGreen, w, h));
    EXPECT_TRUE(sameWords(got[PaneId::PictureB], want.rebuiltBlue, w, h));
    EXPECT_TRUE(sameWords(got[PaneId::PictureF], want.composite, w, h));
    if (cut) return want.composite != unrounded.composite;
    for (int k = 0; k < 3; ++k) {
        // Rounding a coefficient twice is rounding it once: the coefficient panes come back.
        EXPECT_TRUE(sameWords(got[coefficientPane(kChannels[k])], want.coefficientPanes[k]));
        const Plane& plane = decoded->wave(kChannels[k]);
        EXPECT_EQ(
            std::memcmp(plane.data(), want.waves[k].data(), sizeof(float) * want.waves[k].size()),
            0)
            << channelName(kChannels[k]) << "'s plane";
    }
    return want.composite != unrounded.composite;
}

// The samples run with fixed settings, the generated pictures with drawn ones.
std::vector<Corpus> samplesAndNoise() {
    std::vector<Corpus> corpus;
    const reference::Settings window{{10, 5, 10}, {4, 5, 4}};
    // Each entry is loaded as a picture, so one that cannot be decoded does not belong in this
    // directory.
    for (const auto& entry : fs::directory_iterator(WAVEBENCH_SAMPLES_DIR)) {
        corpus.push_back(
            {entry.path().filename().string(), loadPictureFile(entry.path().string()), window});
    }
    // A directory is listed in no particular order; sorting by name keeps the order of the cases
    // the same on each machine.
    std::sort(corpus.begin(), corpus.end(),
              [](const Corpus& a, const Corpus& b) { return a.name < b.name; });
    std::mt19937 random = testing::seededGenerator(25);
    std::uniform_int_distribution<int> threshold(-2, 40);
    std::uniform_int_distribution<int> count(1, 7);
    // Sides from 1 to 160 give pictures narrower and wider than the region: the reader refuses a
    // width of 153.
    std::uniform_int_distribution<int> side(1, 160);
    std::uniform_int_distribution<int> jitter(-20, 20);
    for (int i = 0; i < 8; ++i) {
        // Values in braces are evaluated from left to right, so the width is drawn before the
        // height and a seed replays the same sizes.
        Corpus c{"noise " + std::to_string(i), {side(random), side(random), {}}, {}};
        for (int y = 0; y < c.picture.height; ++y) {
            for (int x = 0; x < c.picture.width; ++x) {
                // Ramps with noise: averages with fractions, details both sides of the thresholds.
                const int r = std::clamp(40 + x + jitter(random), 0, 255);
                const int g = std::clamp(220 - y + jitter(random), 0, 255);
                const int b = std::clamp((x * y) % 256 + jitter(random), 0, 255);
                // The levels can be joined with | because the clamps keep each in one byte. At x =
                // 0 blue can come to -20 before its clamp, and shifted unclamped it would set the
                // bits above it.
                c.picture.pixels.push_back(r | g << 8 | b << 16);
            }
        }
        // Counts stay within 1 to 7, the range the file accepts; 0 and 8 are refused.
        for (int k = 0; k < 3; ++k) {
            c.settings.thresholds[k] = threshold(random);
            c.settings.counts[k] = count(random);
        }
        c.name +=
            " (" + std::to_string(c.picture.width) + " x " + std::to_string(c.picture.height) + ")";
        corpus.push_back(std::move(c));
    }
    return corpus;
}

// Compares panes and planes picture by picture; the traces name the seed and the picture, which
// together replay a failure.
TEST(CoefficientFile, DecodeIsTheRestoreOfTheRoundedPlanes) {
    SCOPED_TRACE(testing::seedNote());
    int changedByRounding = 0;
    for (const Corpus& c : samplesAndNoise()) {
        SCOPED_TRACE(c.name);
        // Counts the pictures whose PictureF differs between the two reference restores.
        changedByRounding += checkRoundTrip(c) ? 1 : 0;
    }
    // Were the two restores the same everywhere, this test could not tell them apart.
    EXPECT_GT(changedByRounding, 0);
}

// The figures of a coded cycle: the file's own size, and the PSNR of what decodes from it.
TEST(CoefficientFile, FiguresAreTheFilesOwn) {
    auto bench = std::make_unique<Workbench>();
    showPicture(*bench, loadPictureFile(std::string(WAVEBENCH_SAMPLES_DIR) + "/colours.jpg"));
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(*bench, command);
    }
    const CodedCycle coded = codeCycle(*bench);
    EXPECT_EQ(coded.figures.gap, FiguresGap::None);
    // The size counts the header and the frame, not the compressed planes alone.
    EXPECT_EQ(coded.figures.bytes, static_cast<double>(coded.file.size()));
    // Exact equality holds for these doubles because 128 x 128 is a power of two, so the division
    // loses nothing; a file of 2048 bytes would give exactly 1 bit per pixel.
    EXPECT_EQ(coded.figures.bitsPerPixel,
              8.0 * static_cast<double>(coded.file.size()) / (128 * 128));

    auto decoded = std::make_unique<Workbench>();
    decodeCoefficientFile(*decoded, coded.file);
    // PSNR counted here from the two panes' levels, not by the core's own measure.
    double squares = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const ColourWord a = bench->panes[PaneId::Picture1].point(x, y);
            const ColourWord b = decoded->panes[PaneId::PictureF].point(x, y);
            for (int shift : {0, 8, 16}) {
                // The mask leaves a level of 0..255, so the difference keeps its sign: 10 against
                // 13 gives -3 and adds 9.
                const double d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
                squares += d * d;
            }
        }
    }
    // The mean runs over three colours per pixel, with 255 as the peak. A mean square of 1 would
    // give 10 log10(65025), about 48.13 dB.
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (3.0 * 128 * 128)));
    EXPECT_NEAR(coded.figures.psnrOverall, psnr, 1e-9);
    // A cycle that is not finished has no file.
    runCommand(*bench, Command::Clear);
    // Clear takes away the finished cycle that codeCycle needs.
    EXPECT_THROW(codeCycle(*bench), UsageError);
}

// A picture smaller than the pane is charged for its own pixels only: its file leaves out
// every coefficient that rebuilds the background, and is smaller than the same planes
// coded whole (as they are when the picture is said to fill the region).
TEST(CoefficientFile, SmallPictureCodesOnlyItsOwnCoefficients) {
    auto bench = std::make_unique<Workbench>();
    showPicture(*bench, loadPictureFile(std::string(WAVEBENCH_SAMPLES_DIR) + "/small-48x40.ppm"));
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(*bench, command);
    }
    const RoundedPlanes planes = roundedPlanes(*bench);
    const Bytes cut = codeCoefficientFile(planes);
    ASSERT_EQ(cut[8], kCutCoefficientFileVersion);
    RoundedPlanes whole = planes;
    whole.picture = {planes.w, planes.h};
    const Bytes all = codeCoefficientFile(whole);
    EXPECT_EQ(all[8], kCoefficientFileVersion);
    EXPECT_LT(cut.size(), all.size());

    // Read back: a coefficient whose level-k block starts inside the 48 x 40 corner is the
    // planes' own, every other is 0. Counted here from the pyramid's quadrants directly.
    const RoundedPlanes read = readCoefficientFile(cut);
    for (std::size_t c = 0; c < 3; ++c) {
        const int levels = planes.channels[c].levelCount;
        for (int y = 0; y < planes.h; ++y) {
            for (int x = 0; x < planes.w; ++x) {
                int level = levels;
                while (level > 1 &&
                       (x >= (2 * planes.w >> level) || y >= (2 * planes.h >> level))) {
                    --level;
                }
                const int side = planes.w >> level;
                const int down = planes.h >> level;
                const int bx = (x >= side ? x - side : x) << level;
                const int by = (y >= down ? y - down : y) << level;
                const std::size_t at = static_cast<std::size_t>(y) * planes.w + x;
                const std::int16_t want = bx < 48 && by < 40 ? planes.values[c][at] : 0;
                ASSERT_EQ(read.values[c][at], want) << c << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace wavebench

// The test brings its own main because the application object must exist before the first picture
// is loaded and outlive the last test.
int main(int argc, char** argv) {
    // The picture decoder's plugins are found through the application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Gives a non-zero exit code when a test has failed, which is what a test runner looks at.
    return RUN_ALL_TESTS();
}
