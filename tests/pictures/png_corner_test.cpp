// The PNG corner reader against Qt's own PNG decoder: for every kind of PNG it takes (colour
// types, bit depths, a transparent colour), the same words as Qt gives for the same file;
// the kinds it leaves to Qt still load; and a PNG far beyond the decoding limit shows its
// corner with the pixels a small file of the same content gives. The plain PNGs that are
// decoded in one pass give Qt's words for every filter, and any damage leaves them to libpng.

#include <png.h>
#include <zlib.h>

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
#include "pictures/png_corner.h"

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

// Plain PNGs written byte by byte, so each row's filter, the chunks and the damage are ours.
struct PlainPng {
    int width = 40, height = 30;
    int bpp = 3;                            // 3: RGB, 4: RGBA
    std::function<int(int y)> filter = {};  // each row's filter type
    int idatPieces = 1;                     // the stream cut into this many IDAT chunks
    bool emptyIdat = false;                 // and a chunk of no data between the first two
    QByteArray before = {};                 // whole chunks between IHDR and the first IDAT
};

void appendChunk(QByteArray& out, const char* type, const QByteArray& body) {
    const auto be32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
    };
    be32(std::uint32_t(body.size()));
    const qsizetype from = out.size();
    out.append(type, 4);
    out.append(body);
    be32(std::uint32_t(
        ::crc32(0, reinterpret_cast<const Bytef*>(out.constData() + from), uInt(body.size() + 4))));
}

QByteArray chunk(const char* type, const QByteArray& body) {
    QByteArray out;
    appendChunk(out, type, body);
    return out;
}

int paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The image data before compression: each row's filter byte and its filtered samples.
QByteArray filteredRows(const PlainPng& png) {
    const int rowBytes = png.width * png.bpp;
    std::vector<std::vector<int>> samples(png.height, std::vector<int>(rowBytes));
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const QRgb p = test::patternedAt(x * 5, y * 3);
            const int levels[4] = {qRed(p), qGreen(p), qBlue(p), (x * 29 + y * 7) & 0xFF};
            for (int c = 0; c < png.bpp; ++c) samples[y][x * png.bpp + c] = levels[c];
        }
    }
    QByteArray raw;
    for (int y = 0; y < png.height; ++y) {
        const int type = png.filter(y);
        raw.append(char(type));
        for (int i = 0; i < rowBytes; ++i) {
            const int a = i >= png.bpp ? samples[y][i - png.bpp] : 0;
            const int b = y > 0 ? samples[y - 1][i] : 0;
            const int c = y > 0 && i >= png.bpp ? samples[y - 1][i - png.bpp] : 0;
            const int predicted = type == 1   ? a
                                  : type == 2 ? b
                                  : type == 3 ? (a + b) / 2
                                  : type == 4 ? paeth(a, b, c)
                                              : 0;
            raw.append(char((samples[y][i] - predicted) & 0xFF));
        }
    }
    return raw;
}

QByteArray plainPng(const PlainPng& png, const QByteArray& stream) {
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    for (std::uint32_t v : {std::uint32_t(png.width), std::uint32_t(png.height)}) {
        for (int shift = 24; shift >= 0; shift -= 8) header.append(char((v >> shift) & 0xFF));
    }
    header.append(char(8)).append(char(png.bpp == 4 ? 6 : 2)).append(3, '\0');
    appendChunk(out, "IHDR", header);
    out.append(png.before);
    const qsizetype piece = (stream.size() + png.idatPieces - 1) / png.idatPieces;
    for (int i = 0; i < png.idatPieces; ++i) {
        appendChunk(out, "IDAT", stream.mid(i * piece, piece));
        if (i == 0 && png.emptyIdat) appendChunk(out, "IDAT", QByteArray());
    }
    appendChunk(out, "IEND", QByteArray());
    return out;
}

QByteArray compressed(const QByteArray& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 6);
    out.resize(qsizetype(size));
    return out;
}

QByteArray plainPng(const PlainPng& png) {
    return plainPng(png, compressed(filteredRows(png)));
}

Picture qtDecodedBytes(const QByteArray& file) {
    QImage image;
    EXPECT_TRUE(image.loadFromData(file, "png"));
    return pictureFromImage(
        image.copy(0, 0, std::min(image.width(), 128), std::min(image.height(), 128)));
}

struct PlainCase {
    const char* name;
    PlainPng png;
};

void PrintTo(const PlainCase& c, std::ostream* out) {
    *out << c.name;
}

const PlainCase kPlainCases[] = {
    {"rgb_none", {.filter = [](int) { return 0; }}},
    {"rgb_sub", {.filter = [](int) { return 1; }}},
    {"rgb_up", {.filter = [](int) { return 2; }}},
    {"rgb_average", {.filter = [](int) { return 3; }}},
    {"rgb_paeth", {.filter = [](int) { return 4; }}},
    {"rgba_paeth", {.bpp = 4, .filter = [](int) { return 4; }}},
    {"rgba_every_filter", {.bpp = 4, .filter = [](int y) { return y % 5; }}},
    {"rgb_wider_than_a_pane", {.width = 300, .height = 128, .filter = [](int y) { return y % 5; }}},
    {"rgb_in_several_idat",
     {.filter = [](int y) { return (y * 3) % 5; }, .idatPieces = 4, .emptyIdat = true}},
    {"rgb_after_the_usual_chunks",
     {.filter = [](int y) { return y % 5; },
      .before = chunk("pHYs", QByteArray(9, '\1')) + chunk("gAMA", QByteArray("\0\0\xb1\x8f", 4))}},
};

class PlainPngDecoding : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainPngDecoding, GivesQtsWordsInOnePass) {
    const QByteArray file = plainPng(GetParam().png);
    const std::optional<Picture> plain = readPlainPng(file, 128);
    ASSERT_TRUE(plain.has_value());
    expectSameWords(*plain, qtDecodedBytes(file));
    // And through the loader, which takes this way for such a file.
    FixtureDir dir;
    const QString path = dir.path("plain.png");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    expectSameWords(loadPictureFile(utf8(path)), qtDecodedBytes(file));
}

INSTANTIATE_TEST_SUITE_P(Filters, PlainPngDecoding, testing::ValuesIn(kPlainCases),
                         [](const testing::TestParamInfo<PlainCase>& info) {
                             return std::string(info.param.name);
                         });

// What is not exactly as it should be is left to libpng, which decides and words it as
// before; so are the PNGs that are not plain.
TEST(PlainPng, LeavesEverythingElseToLibpng) {
    const PlainPng good{.filter = [](int y) { return y % 5; }};
    const QByteArray raw = filteredRows(good);
    const QByteArray stream = compressed(raw);
    const auto withByte = [](QByteArray bytes, qsizetype at, char value) {
        bytes[at] = value;
        return bytes;
    };
    const QByteArray file = plainPng(good);
    const qsizetype firstIdat = file.indexOf("IDAT");
    const struct {
        const char* what;
        QByteArray file;
    } left[] = {
        {"an IDAT checksum wrong",
         withByte(file, firstIdat + 4 + 10, char(file[firstIdat + 14] ^ 1))},
        {"a filter type 5", plainPng(good, compressed(withByte(raw, 0, 5)))},
        {"the stream cut short", plainPng(good, stream.left(stream.size() - 8))},
        {"rows missing", plainPng({.height = 31, .filter = good.filter}, stream)},
        {"more data than rows", plainPng({.height = 29, .filter = good.filter}, stream)},
        {"a text chunk", plainPng({.filter = good.filter, .before = chunk("tEXt", "a\0b")})},
        {"a pHYs of the wrong length",
         plainPng({.filter = good.filter, .before = chunk("pHYs", QByteArray(8, '\1'))})},
        {"more rows than a pane", plainPng({.height = 129, .filter = good.filter})},
        {"no PNG at all", QByteArray("GIF89a")},
    };
    for (const auto& c : left) EXPECT_FALSE(readPlainPng(c.file, 128).has_value()) << c.what;

    // The damaged one still fails to load, as libpng finds it.
    FixtureDir dir;
    const QString path = dir.path("bad-crc.png");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(left[0].file);
    out.close();
    try {
        loadPictureFile(utf8(path));
        ADD_FAILURE() << "a PNG with a wrong IDAT checksum loaded";
    } catch (const PictureLoadError& error) {
        EXPECT_EQ(error.reason(), PictureLoadReason::Damaged) << error.what();
    }
}

}  // namespace
}  // namespace wavebench
