#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "fixture_files.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

using test::FixtureDir;

// Every picture format docs/formats.md lists, one small file of each made here: the left half
// one colour, the right half another, both of which must come back.
constexpr int kSide = 16;
constexpr QRgb kLeft = 0xFFC83228;  // (200, 50, 40)
constexpr QRgb kRight = 0xFF2850C8;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage halves(QRgb left, QRgb right) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) image.setPixel(x, y, x < kSide / 2 ? left : right);
    }
    return image;
}

QByteArray svg() {
    return QByteArrayLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
        "<rect width='8' height='16' fill='#c83228'/>"
        "<rect x='8' width='8' height='16' fill='#2850c8'/></svg>\n");
}

struct FormatCase {
    const char* name;    // as docs/formats.md lists it
    const char* reader;  // QImageReader's name for it
    QByteArray (*make)(const QImage& image);
    bool blackAndWhite;  // the format holds two levels only
    int tolerance;       // of a colour level, for lossy formats
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const FormatCase kListedFormats[] = {
    {"BMP",  "bmp",  [](const QImage& i) { return test::encode(i, "bmp"); },       false, 0},
    {"CUR",  "cur",  [](const QImage& i) { return test::encode(i, "cur"); },       false, 0},
    {"GIF",  "gif",  [](const QImage&) {
         std::vector<std::uint8_t> indices(kSide * kSide);
         for (std::size_t at = 0; at < indices.size(); ++at) indices[at] = at % kSide < kSide / 2 ? 0 : 1;
         return test::handMadeGif(kSide, kSide, {kLeft & 0xFFFFFF, kRight & 0xFFFFFF}, indices);
     },                                                                                false, 0},
    {"ICO",  "ico",  [](const QImage& i) { return test::encode(i, "ico"); },       false, 0},
    {"JPEG", "jpeg", [](const QImage& i) { return test::encode(i, "jpeg", 100); }, false, 8},
    {"MNG",  "mng",  [](const QImage& i) { return test::handMadeMng(i); },         false, 0},
    {"PBM",  "pbm",  [](const QImage& i) { return test::encode(i, "pbm"); },       true,  0},
    {"PGM",  "pgm",  [](const QImage& i) { return test::encode(i, "pgm"); },       true,  0},
    {"PNG",  "png",  [](const QImage& i) { return test::encode(i, "png"); },       false, 0},
    {"PPM",  "ppm",  [](const QImage& i) { return test::encode(i, "ppm"); },       false, 0},
    {"SVG",  "svg",  [](const QImage&) { return svg(); },                          false, 0},
    {"SVGZ", "svgz", [](const QImage&) { return test::gzipStored(svg()); },        false, 0},
    {"TGA",  "tga",  [](const QImage& i) { return test::handMadeTga(i); },         false, 0},
    {"TIFF", "tiff", [](const QImage& i) { return test::encode(i, "tiff"); },      false, 0},
    {"WBMP", "wbmp", [](const QImage& i) { return test::encode(i, "wbmp"); },      true,  0},
    {"WebP", "webp", [](const QImage& i) { return test::encode(i, "webp", 100); }, false, 8},
    {"XBM",  "xbm",  [](const QImage& i) { return test::encode(i, "xbm"); },       true,  0},
    {"XPM",  "xpm",  [](const QImage& i) { return test::encode(i, "xpm"); },       false, 0},
};
// clang-format on

int levelError(ColourWord word, QRgb expected) {
    return std::max({std::abs((word & 0xFF) - qRed(expected)),
                     std::abs(((word >> 8) & 0xFF) - qGreen(expected)),
                     std::abs(((word >> 16) & 0xFF) - qBlue(expected))});
}

class ListedFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(ListedFormat, Loads) {
    const FormatCase& c = GetParam();
    const std::vector<std::string> readable = readablePictureFormats();
    EXPECT_NE(std::find(readable.begin(), readable.end(), c.reader), readable.end())
        << "no installed reader for " << c.reader;

    const QRgb left = c.blackAndWhite ? kBlack : kLeft;
    const QRgb right = c.blackAndWhite ? kWhite : kRight;
    FixtureDir dir;
    // A neutral name: the loader goes by the content, never by the ending.
    const QString file = dir.writeBytes("picture", c.make(halves(left, right)));
    const Picture picture = loadPictureFile(test::utf8(file));
    ASSERT_EQ(picture.width, kSide);
    ASSERT_EQ(picture.height, kSide);
    for (int y = 0; y < kSide; ++y) {
        // Columns next to the seam are left to the lossy formats' ringing.
        for (int x : {0, 2, kSide - 3, kSide - 1}) {
            const QRgb expected = x < kSide / 2 ? left : right;
            ASSERT_LE(levelError(picture.at(x, y), expected), c.tolerance) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ListedFormat, testing::ValuesIn(kListedFormats),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

// The other way round: a format the loader accepts but docs/formats.md does not list would be
// a promise nobody tested.
TEST(ListedFormats, CoverEveryReadableFormat) {
    for (const std::string& format : readablePictureFormats()) {
        // Other names of listed formats.
        const std::string name = format == "jpg" ? "jpeg" : format == "tif" ? "tiff" : format;
        const bool listed = std::any_of(std::begin(kListedFormats), std::end(kListedFormats),
                                        [&](const FormatCase& c) { return name == c.reader; });
        EXPECT_TRUE(listed) << format;
    }
}

}  // namespace
}  // namespace wavebench
