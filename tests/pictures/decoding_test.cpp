/*
 * Writes small pictures into a scratch folder, loads them through loadPictureFile and compares the
 * resulting colour words with values known beforehand. Lossless files are compared exactly through
 * wordOf; JPEGs go through levelError, with a tolerance, against known colours or Qt's own full
 * decode. Parameterised suites repeat one check over sizes, formats, file names and checked-in
 * samples. The pictures larger than 128 pixels a side also show that the loader clips to the
 * top-left corner and does not scale. Sizes are asserted before pixels are read, so a wrong size
 * ends the check before at() is called with coordinates the picture lacks.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "colour/colour_word.h"
#include "fixture_files.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

using test::FixtureDir;
using test::utf8;

// Qt packs red above green above blue, while a colour word holds red in its lowest byte, so the
// channels are taken apart and repacked. Alpha is dropped.
ColourWord wordOf(QRgb c) {
    return colourWord(qRed(c), qGreen(c), qBlue(c));
}

// Largest difference of one colour level between a loaded word and an expected colour.
int levelError(ColourWord word, QRgb expected) {
    // The worst channel counts, not the sum, so a tolerance bounds red, green and blue separately.
    // A loaded (196, 43, 40) against an expected (200, 40, 40) gives max(4, 3, 0) = 4.
    return std::max({std::abs((word & 0xFF) - qRed(expected)),
                     std::abs(((word >> 8) & 0xFF) - qGreen(expected)),
                     std::abs(((word >> 16) & 0xFF) - qBlue(expected))});
}

TEST(PictureDecoding, KnownColourWords) {
    FixtureDir dir;
    QImage image(3, 2, QImage::Format_RGB32);
    // Three different levels in one pixel, so swapping any two channels changes the word. The pure
    // colours after it show which byte a channel lands in.
    image.setPixel(0, 0, qRgb(64, 128, 192));
    image.setPixel(1, 0, qRgb(255, 0, 0));
    image.setPixel(2, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.setPixel(2, 1, qRgb(0, 0, 0));
    const Picture picture = loadPictureFile(utf8(dir.writeImage("known.png", image, "png")));

    ASSERT_EQ(picture.width, 3);
    ASSERT_EQ(picture.height, 2);
    EXPECT_EQ(picture.at(0, 0), 12615744);  // 64 + 128 * 256 + 192 * 65536
    EXPECT_EQ(picture.at(1, 0), 0x0000FF);
    EXPECT_EQ(picture.at(2, 0), 0x00FF00);
    EXPECT_EQ(picture.at(0, 1), 0xFF0000);
    EXPECT_EQ(picture.at(1, 1), 0xFFFFFF);
    EXPECT_EQ(picture.at(2, 1), 0x000000);
}

// The size written to the file, then the size the loaded picture must have: each side on its own
// is the smaller of the file's and 128.
struct SizeCase {
    int width, height;
    int shownWidth, shownHeight;
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same namespace as
// SizeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height;
}

class PictureSize : public testing::TestWithParam<SizeCase> {};

// Only the top-left corner of the file is kept, pixel for pixel, never scaled.
TEST_P(PictureSize, KeepsTopLeftCorner) {
    const SizeCase c = GetParam();
    FixtureDir dir;
    const Picture picture = loadPictureFile(
        utf8(dir.writeImage("sized.png", test::patterned(c.width, c.height), "png")));
    ASSERT_EQ(picture.width, c.shownWidth);
    ASSERT_EQ(picture.height, c.shownHeight);
    for (int y = 0; y < c.shownHeight; ++y) {
        for (int x = 0; x < c.shownWidth; ++x) {
            // ASSERT stops at the first wrong pixel; EXPECT could report up to 128 * 128 = 16384
            // of them for a single fault.
            ASSERT_EQ(picture.at(x, y), wordOf(test::patternedAt(x, y))) << x << "," << y;
        }
    }
}

// The sides are clipped independently: 200 x 50 loses only columns, 50 x 200 only rows. 129 x 127
// lies one above and one below the limit, and 128 x 128 exactly on it.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureSize,
                         testing::Values(SizeCase{300, 200, 128, 128}, SizeCase{48, 40, 48, 40},
                                         SizeCase{128, 128, 128, 128}, SizeCase{129, 127, 128, 127},
                                         SizeCase{200, 50, 128, 50}, SizeCase{50, 200, 50, 128},
                                         SizeCase{1, 1, 1, 1}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, and the names must be unique within the suite. Hence
                             // "300x200", without the spaces PrintTo uses.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

class LosslessFormat : public testing::TestWithParam<const char*> {};

TEST_P(LosslessFormat, GivesEveryPixelExactly) {
    FixtureDir dir;
    // The parameter serves both as the file's ending and as the name of the format to write.
    const QString name = QStringLiteral("pattern.") + GetParam();
    // 140 columns exceed the limit and 21 rows do not, so the exact comparison also covers rows
    // that are cut on the right.
    const Picture picture =
        loadPictureFile(utf8(dir.writeImage(name, test::patterned(140, 21), GetParam())));
    ASSERT_EQ(picture.width, 128);
    ASSERT_EQ(picture.height, 21);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            ASSERT_EQ(picture.at(x, y), wordOf(test::patternedAt(x, y))) << x << "," << y;
        }
    }
}

// Only formats that store these colours without loss belong here, since the test allows no
// difference at all. JPEG has its own tests with a tolerance.
INSTANTIATE_TEST_SUITE_P(Writers, LosslessFormat, testing::Values("png", "bmp", "ppm", "tiff"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST(PictureDecoding, GifPaletteAndTransparency) {
    FixtureDir dir;
    // Palette entries are 0xRRGGBB, the reverse byte order of a colour word. Entry 3 is the
    // transparent one and is black, so ignoring transparency would give 0 where the background is
    // expected.
    const std::vector<std::uint32_t> palette = {0x4080C0, 0xFF0000, 0x00FF00, 0x000000};
    // Twelve indices for 4 x 3 pixels, row by row: the second row, 3 2 1 0, becomes background,
    // green, red, and the first palette colour.
    const std::vector<std::uint8_t> indices = {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1};
    const Picture picture = loadPictureFile(
        utf8(dir.writeBytes("palette.gif", test::handMadeGif(4, 3, palette, indices, 3))));
    ASSERT_EQ(picture.width, 4);
    ASSERT_EQ(picture.height, 3);
    const ColourWord expected[3][4] = {
        {12615744, 0x0000FF, 0x00FF00, kBackgroundWord},  // 0x4080C0 is red 64, green 128, blue 192
        {kBackgroundWord, 0x00FF00, 0x0000FF, 12615744},
        {12615744, 12615744, 0x0000FF, 0x0000FF},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.at(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(PictureDecoding, TransparencyOverBackground) {
    FixtureDir dir;
    // ARGB32 is not premultiplied, so the pixels keep the colour 64, 128, 192 whatever their
    // alpha, even at 0.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(64, 128, 192, 255));
    image.setPixel(1, 0, qRgba(64, 128, 192, 128));
    image.setPixel(2, 0, qRgba(64, 128, 192, 0));
    const Picture picture = loadPictureFile(utf8(dir.writeImage("alpha.png", image, "png")));
    ASSERT_EQ(picture.width, 3);
    EXPECT_EQ(picture.at(0, 0), 12615744);
    // Over level 240 with alpha 128/255, to the nearest level:
    //   red   (64 * 128 + 240 * 127) / 255 = 151.65 -> 152
    //   green (128 * 128 + 240 * 127) / 255 = 183.78 -> 184
    //   blue  (192 * 128 + 240 * 127) / 255 = 215.91 -> 216
    EXPECT_EQ(picture.at(1, 0), 152 + 184 * 256 + 216 * 65536);
    // With alpha 0 nothing of the stored colour may come through: the result is exactly the
    // background word.
    EXPECT_EQ(picture.at(2, 0), kBackgroundWord);
}

// What the loader keeps of a JPEG must be what a full decode shows in that corner; the
// clip only saves work.
void expectJpegCornerMatchesFullDecode(const QString& file, int tolerance) {
    const QImage full = QImage(file).convertToFormat(QImage::Format_RGB32);
    // A failed decode stays null through the conversion. ASSERT returns from this helper only, not
    // from the test that called it, and needs the helper to return void.
    ASSERT_FALSE(full.isNull());
    const Picture picture = loadPictureFile(utf8(file));
    ASSERT_EQ(picture.width, std::min(full.width(), 128));
    ASSERT_EQ(picture.height, std::min(full.height(), 128));
    // Collecting the worst difference first gives one failure with the size of the error, not one
    // for each pixel.
    int worst = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            worst = std::max(worst, levelError(picture.at(x, y), full.pixel(x, y)));
        }
    }
    EXPECT_LE(worst, tolerance);
}

TEST(PictureDecoding, JpegColoursApproximate) {
    FixtureDir dir;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    for (int y = 0; y < 200; ++y) {
        // The blue half begins 22 columns beyond the last kept column, 127, so the corner is plain
        // red. Were the picture scaled down to 128 columns instead, the right-hand points checked
        // below would be blue.
        for (int x = 150; x < 300; ++x) image.setPixel(x, y, qRgb(30, 60, 220));
    }
    const QString file = dir.writeImage("photo.jpg", image, "jpeg", 95);
    const Picture picture = loadPictureFile(utf8(file));
    ASSERT_EQ(picture.width, 128);
    ASSERT_EQ(picture.height, 128);
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {64, 64}}) {
        EXPECT_LE(levelError(picture.at(x, y), qRgb(200, 40, 40)), 6) << x << "," << y;
    }
    expectJpegCornerMatchesFullDecode(file, 2);

    // Detail everywhere makes a file of many kilobytes, more than the decoder reads at once.
    expectJpegCornerMatchesFullDecode(
        dir.writeImage("detailed.jpg", test::patterned(300, 200), "jpeg", 90), 2);
}

TEST(PictureDecoding, HugeJpegLoadsCorner) {
    FixtureDir dir;
    QImage image(4000, 4000, QImage::Format_RGB888);
    image.fill(QColor(30, 60, 220));
    for (int y = 0; y < 64; ++y) {
        // The red square ends at 64, a multiple of JPEG's 8-pixel blocks, so no such block mixes
        // the two colours. The points checked below lie well inside either area. Scaling 4000
        // pixels to 128 would put (10, 10) near column 312 of the file, in the blue.
        for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(200, 40, 40));
    }
    const QString file = dir.writeImage("huge.jpg", image, "jpeg", 90);
    const Picture picture = loadPictureFile(utf8(file));
    ASSERT_EQ(picture.width, 128);
    ASSERT_EQ(picture.height, 128);
    EXPECT_LE(levelError(picture.at(10, 10), qRgb(200, 40, 40)), 8);
    EXPECT_LE(levelError(picture.at(100, 100), qRgb(30, 60, 220)), 8);
}

TEST(PictureDecoding, ProgressiveAndGreyJpegs) {
    FixtureDir dir;
    QImage grey(200, 150, QImage::Format_Grayscale8);
    for (int y = 0; y < 150; ++y) {
        // The grey level equals the column number, so column 100 is expected to show level 100 in
        // all three channels.
        for (int x = 0; x < 200; ++x) grey.setPixel(x, y, qRgb(x, x, x));
    }
    const QString greyFile = dir.writeImage("grey.jpg", grey, "jpeg", 90);
    expectJpegCornerMatchesFullDecode(greyFile, 2);
    EXPECT_LE(levelError(loadPictureFile(utf8(greyFile)).at(100, 10), qRgb(100, 100, 100)), 4);

    {
        // The inner scope ends the writer's life, which closes the file before the loader and Qt
        // read it.
        QImageWriter writer(dir.path("progressive.jpg"), "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(test::patterned(300, 200)));
    }
    expectJpegCornerMatchesFullDecode(dir.path("progressive.jpg"), 2);
}

// Cameras and phones append data after the end of the JPEG (previews, motion clips);
// the picture itself is complete and must load.
TEST(PictureDecoding, JpegWithTrailingData) {
    FixtureDir dir;
    // At 90 rows nothing is cut at the bottom, so the picture's last row is needed and the decoder
    // gets right up to the data appended behind it.
    QByteArray bytes = test::encode(test::patterned(160, 90), "jpeg", 90);
    // 204800 bytes without a single 0xFF, the byte that begins a JPEG marker, so the trailer
    // cannot pass for more of the picture.
    bytes.append(QByteArray(200 * 1024, '\x5A'));
    expectJpegCornerMatchesFullDecode(dir.writeBytes("with-trailer.jpg", bytes), 2);
}

TEST(PictureDecoding, ContentDecidesFormat) {
    FixtureDir dir;
    // The bytes are PNG while the ending says JPEG; a choice by ending would hand them to the
    // wrong decoder.
    const QString file = dir.writeImage("really-a-png.jpg", test::patterned(10, 10), "png");
    const Picture picture = loadPictureFile(utf8(file));
    ASSERT_EQ(picture.width, 10);
    EXPECT_EQ(picture.at(9, 9), wordOf(test::patternedAt(9, 9)));
}

// A file name as typed (UTF-8) and the ASCII label its case goes by.
struct NameCase {
    // The label becomes the case name, where GoogleTest does not allow the spaces, dashes and
    // non-ASCII letters that the file names are here to try.
    const char* label;
    const char* file;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class AwkwardName : public testing::TestWithParam<NameCase> {};

TEST_P(AwkwardName, LoadsLikeAnyOtherFile) {
    FixtureDir dir;
    const QString name = QString::fromUtf8(GetParam().file);
    const QString file = dir.writeImage(name, test::patterned(20, 10), "png");
    const Picture picture = loadPictureFile(utf8(file));
    ASSERT_EQ(picture.width, 20);
    EXPECT_EQ(picture.at(19, 9), wordOf(test::patternedAt(19, 9)));

    // The window passes bare names looked up in the current folder.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back below; otherwise later
    // tests would run inside a scratch folder that is no longer theirs.
    ASSERT_TRUE(QDir::setCurrent(dir.path(".")));
    // The name goes in without a folder. Only here is the dash of "-starts-with-dash.png" the
    // first character the loader sees; in a full path it follows a slash.
    EXPECT_EQ(loadPictureFile(GetParam().file).width, 20);
    QDir::setCurrent(before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AwkwardName,
    testing::Values(NameCase{"spaces", "with spaces.png"}, NameCase{"cyrillic", "кот и пёс.png"},
                    NameCase{"leading_dash", "-starts-with-dash.png"},
                    NameCase{"no_ending", "no-ending"}, NameCase{"two_dots", "two.dots..png"},
                    NameCase{"umlauts_and_kanji", "ÄÖÜ 日本.png"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(PictureDecoding, SymbolicLinkLoads) {
    FixtureDir dir;
    const QString target = dir.writeImage("target.png", test::patterned(5, 5), "png");
    ASSERT_TRUE(QFile::link(target, dir.path("link.png")));
    // The expected pixel is the last one of the 5 x 5 target, so the link must lead to the
    // target's picture.
    EXPECT_EQ(loadPictureFile(utf8(dir.path("link.png"))).at(4, 4),
              wordOf(test::patternedAt(4, 4)));
}

TEST(PictureDecoding, RequiredFormatsReadable) {
    const std::vector<std::string> formats = readablePictureFormats();
    // The spelling matters, as the names are compared as whole strings: a list holding "jpg" but
    // not "jpeg" would fail.
    for (const char* format : {"jpeg", "png", "bmp", "gif", "ppm"}) {
        EXPECT_NE(std::find(formats.begin(), formats.end(), format), formats.end()) << format;
    }
}

// The size is the one shown, not the one in the file: large-300x200.jpg is listed as 128 x 128.
struct Sample {
    const char* name;
    int width, height;
};

void PrintTo(const Sample& s, std::ostream* out) {
    *out << s.name;
}

class SamplePicture : public testing::TestWithParam<Sample> {};

// The checked-in samples load and show at the size their names and the make script promise.
// Read once into memory (the sweep's way) they show the same pixels as read from the file.
TEST_P(SamplePicture, Loads) {
    const Sample s = GetParam();
    // The folder macro must expand to a string literal, since it is joined to "/" at compile time.
    const std::string path = std::string(WAVEBENCH_SAMPLES_DIR "/") + s.name;
    const Picture picture = loadPictureFile(path);
    EXPECT_EQ(picture.width, s.width);
    EXPECT_EQ(picture.height, s.height);
    std::string sha256;
    const Picture fromMemory = loadPictureFileWithDigest(path, sha256);
    EXPECT_EQ(fromMemory.pixels, picture.pixels);
    // A SHA-256 digest is 32 bytes, so 64 hexadecimal digits. Only the length is checked here, not
    // the value.
    EXPECT_EQ(sha256.size(), 64u);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SamplePicture,
    testing::Values(Sample{"gradient.png", 128, 128}, Sample{"edges-text.png", 128, 128},
                    Sample{"colours.jpg", 128, 128}, Sample{"texture.bmp", 128, 128},
                    Sample{"small-48x40.ppm", 48, 40}, Sample{"logo-alpha.png", 96, 96},
                    Sample{"large-300x200.jpg", 128, 128}),
    [](const testing::TestParamInfo<Sample>& info) {
        std::string name = info.param.name;
        // Dots and dashes are not allowed in case names: "edges-text.png" becomes
        // "edges_text_png". Two samples differing only in such characters would collide.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

}  // namespace
}  // namespace wavebench
