// The PNG corner reader against Qt's own PNG decoder: for every kind of PNG it takes (colour
// types, bit depths, a transparent colour), the same words as Qt gives for the same file;
// the kinds it leaves to Qt still load; and a PNG far beyond the decoding limit shows its
// corner with the pixels a small file of the same content gives.

#include <png.h>

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "pictures/image_bridge.h"
#include "pictures/picture_loader.h"

namespace wavebench {
namespace {

using test::FixtureDir;
using test::utf8;

struct PngKind {
    const char* name;
    int colourType;  // PNG_COLOR_TYPE_...
    int bitDepth;
    bool transparentColour;  // a tRNS chunk
    bool interlaced;
    bool fileGamma = false;  // a gAMA chunk, which Qt keeps as the colour space only
};

void PrintTo(const PngKind& kind, std::ostream* out) {
    *out << kind.name;
}

int channels(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        default:
            return 1;
    }
}

// Sample c of pixel (x, y) at the kind's bit depth: the patterned colours, with an alpha
// that sweeps through every level.
unsigned sampleAt(const PngKind& kind, int x, int y, int c) {
    const QRgb p = test::patternedAt(x, y);
    const unsigned levels[4] = {unsigned(qRed(p)), unsigned(qGreen(p)), unsigned(qBlue(p)),
                                unsigned((x * 13 + y) & 0xFF)};
    unsigned level = 0;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) return (x * 7 + y * 3) % (1u << kind.bitDepth);
    if (kind.colourType == PNG_COLOR_TYPE_GRAY) level = levels[0];
    if (kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) level = c == 0 ? levels[0] : levels[3];
    if (kind.colourType == PNG_COLOR_TYPE_RGB || kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA)
        level = levels[c];
    return kind.bitDepth == 16 ? level * 257 + (x & 0xFF) : level >> (8 - kind.bitDepth);
}

struct WriteJob {
    std::FILE* file;
    const PngKind* kind;
    int width, height;
    const std::function<void(int y, std::vector<png_byte>&)>* row;
};

// Plain data only in the function libpng may leave by longjmp.
bool writeRows(WriteJob* job) {
    const PngKind& kind = *job->kind;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, job->file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, job->width, job->height, kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    png_byte alphas[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = {png_byte(i * 37), png_byte(i * 91), png_byte(i * 53)};
        alphas[i] = png_byte(i * 29);
    }
    const int entries = 1 << kind.bitDepth;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, entries);
    if (kind.transparentColour) {
        // The colour of the top-left pixel is the transparent one, so some pixels are.
        png_color_16 colour{};
        colour.red = png_uint_16(sampleAt(kind, 0, 0, 0));
        colour.green = png_uint_16(sampleAt(kind, 0, 0, 1));
        colour.blue = png_uint_16(sampleAt(kind, 0, 0, 2));
        colour.gray = colour.red;
        png_set_tRNS(png, info, alphas, kind.colourType == PNG_COLOR_TYPE_PALETTE ? entries / 2 : 0,
                     &colour);
    }
    if (kind.fileGamma) png_set_gAMA(png, info, 1.0 / 2.2);
    png_write_info(png, info);
    std::vector<png_byte> row;
    const int passes = kind.interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < job->height; ++y) {
            (*job->row)(y, row);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes a PNG of the kind through libpng, one row at a time, so a large one never needs
// its whole picture in memory. `corner` limits the patterned part; outside it every pixel is
// the one at (0, 0), which compresses to almost nothing.
void writePng(const QString& path, const PngKind& kind, int width, int height, int corner) {
    const int perPixel = channels(kind.colourType);
    const std::size_t rowBytes = (std::size_t(width) * perPixel * kind.bitDepth + 7) / 8;
    const std::function<void(int, std::vector<png_byte>&)> row = [&](int y,
                                                                     std::vector<png_byte>& out) {
        out.assign(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            const bool patterned = x < corner && y < corner;
            for (int c = 0; c < perPixel; ++c) {
                const unsigned v = patterned ? sampleAt(kind, x, y, c) : sampleAt(kind, 0, 0, c);
                const std::size_t at = std::size_t(x) * perPixel + c;
                if (kind.bitDepth == 16) {
                    out[at * 2] = png_byte(v >> 8);
                    out[at * 2 + 1] = png_byte(v);
                } else if (kind.bitDepth == 8) {
                    out[at] = png_byte(v);
                } else {
                    const std::size_t bit = at * kind.bitDepth;
                    out[bit / 8] |= png_byte(v << (8 - kind.bitDepth - bit % 8));
                }
            }
        }
    };
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(file, nullptr);
    WriteJob job{file, &kind, width, height, &row};
    const bool written = writeRows(&job);
    std::fclose(file);
    ASSERT_TRUE(written) << kind.name;
}

// What Qt's own decoder gives for the file, through the same bridge to the pane's words.
Picture qtDecoded(const QString& file) {
    const QImage image(file);
    EXPECT_FALSE(image.isNull()) << qPrintable(file);
    return pictureFromImage(
        image.copy(0, 0, std::min(image.width(), 128), std::min(image.height(), 128)));
}

void expectSameWords(const Picture& loaded, const Picture& expected) {
    ASSERT_EQ(loaded.width, expected.width);
    ASSERT_EQ(loaded.height, expected.height);
    for (int y = 0; y < loaded.height; ++y) {
        for (int x = 0; x < loaded.width; ++x)
            ASSERT_EQ(loaded.at(x, y), expected.at(x, y)) << x << "," << y;
    }
}

const PngKind kKinds[] = {
    {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
    {"rgb8_transparent", PNG_COLOR_TYPE_RGB, 8, true, false},
    {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
    {"rgb8_file_gamma", PNG_COLOR_TYPE_RGB, 8, false, false, true},
    {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
    {"grey2", PNG_COLOR_TYPE_GRAY, 2, false, false},
    {"grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
    {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
    {"grey8_transparent", PNG_COLOR_TYPE_GRAY, 8, true, false},
    {"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
    {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
    {"palette4_transparent", PNG_COLOR_TYPE_PALETTE, 4, true, false},
    {"palette8", PNG_COLOR_TYPE_PALETTE, 8, true, false},
    // Left to Qt's decoder, whole and within the decoding limit.
    {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
    {"rgba8_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true},
};

class PngKindCorner : public testing::TestWithParam<PngKind> {};

TEST_P(PngKindCorner, GivesQtsWords) {
    FixtureDir dir;
    const QString file = dir.path("kind.png");
    writePng(file, GetParam(), 150, 140, 150);
    expectSameWords(loadPictureFile(utf8(file)), qtDecoded(file));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngKindCorner, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<PngKind>& info) {
                             return std::string(info.param.name);
                         });

// 5000 x 5000 RGBA is 95 MiB decoded whole, beyond the 64 MiB limit.
TEST(LargePng, ShowsTheCornerASmallFileOfTheSameContentShows) {
    FixtureDir dir;
    const PngKind kind{"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false};
    const QString large = dir.path("large.png");
    const QString small = dir.path("small.png");
    writePng(large, kind, 5000, 5000, 128);
    writePng(small, kind, 128, 128, 128);
    expectSameWords(loadPictureFile(utf8(large)), qtDecoded(small));
}

TEST(LargePng, InterlacedKeepsTheDecodingLimit) {
    FixtureDir dir;
    const QString large = dir.path("large-interlaced.png");
    writePng(large, {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, true}, 5000, 5000, 128);
    try {
        loadPictureFile(utf8(large));
        ADD_FAILURE() << "an interlaced 5000 x 5000 PNG loaded";
    } catch (const PictureLoadError& error) {
        EXPECT_EQ(error.reason(), PictureLoadReason::TooLarge) << error.what();
    }
}

}  // namespace
}  // namespace wavebench
