#include "pictures/png_corner.h"
#include <cstdlib>
#include <memory>

#include <png.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "colour/alpha_over.h"
#include "pictures/decode_budget.h"

namespace wavebench {

namespace {

enum class Outcome { Read, LeftToQt, Failed };

// What libpng's row loop works on. Plain data only: libpng leaves readRows by longjmp on
// an error, which would skip any destructor.
struct RowJob {
    std::FILE* file = nullptr;
    int side = 0;
    unsigned char* corner = nullptr;  // width * height RGBA pixels, malloc'd by readRows
    unsigned char* row = nullptr;     // one whole decoded row, malloc'd by readRows
    int width = 0, height = 0;        // of the corner
    char error[200] = {};
};

void onError(png_structp png, png_const_charp message) {
    auto* job = static_cast<RowJob*>(png_get_error_ptr(png));
    std::snprintf(job->error, sizeof job->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// A PNG left to Qt is decoded here first, every row of every pass, into one row: Qt's PNG
// reader gives libpng no error handler, and libpng's own prints each error on stderr
// before the loader can word it. Only a picture within the decoding budget is, since Qt
// refuses a larger one before it reads a row.
void readEveryRow(png_structp png, png_infop info, RowJob* job) {
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (std::uint64_t(width) * height * 4 > std::uint64_t(kDecodeBudgetBytes)) return;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    job->row = static_cast<unsigned char*>(std::malloc(png_get_rowbytes(png, info)));
    if (job->row == nullptr) png_error(png, "out of memory for one row");
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, job->row, nullptr);
    }
    png_read_end(png, nullptr);
}

Outcome readRows(RowJob* job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, onError, onWarning);
    if (png == nullptr) return Outcome::LeftToQt;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::Failed;
    }
    png_init_io(png, job->file);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE ||
        png_get_bit_depth(png, info) > 8) {
        readEveryRow(png, info, job);
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::LeftToQt;
    }
    // Every kind of PNG to 8-bit RGBA: palettes and grey levels below 8 bits expanded,
    // a transparent colour (tRNS) to alpha, opaque pixels given alpha 255.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::LeftToQt;
    }
    job->width = int(width < png_uint_32(job->side) ? width : job->side);
    job->height = int(height < png_uint_32(job->side) ? height : job->side);
    // A corner beyond the budget (a large side on a large picture) is Qt's to refuse.
    const std::uint64_t cornerBytes = std::uint64_t(job->width) * job->height * 4;
    if (cornerBytes > std::uint64_t(kDecodeBudgetBytes)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::LeftToQt;
    }
    job->corner = static_cast<unsigned char*>(std::malloc(std::size_t(cornerBytes)));
    if (job->corner == nullptr) png_error(png, "out of memory for the corner");
    job->row = static_cast<unsigned char*>(std::malloc(std::size_t(width) * 4));
    if (job->row == nullptr) png_error(png, "out of memory for one row");
    for (int y = 0; y < job->height; ++y) {
        png_read_row(png, job->row, nullptr);
        unsigned char* out = job->corner + std::size_t(y) * job->width * 4;
        for (int i = 0; i < job->width * 4; ++i) out[i] = job->row[i];
    }
    // The rows below the corner are never decoded.
    png_destroy_read_struct(&png, &info, nullptr);
    return Outcome::Read;
}

// The corner read from an open stream, which is closed.
std::optional<QImage> cornerFrom(std::FILE* stream, int side, QString& error) {
    RowJob job;
    job.side = side;
    job.file = stream;
    const Outcome outcome = readRows(&job);
    std::fclose(job.file);
    std::free(job.row);
    const std::unique_ptr<unsigned char, decltype(&std::free)> corner(job.corner, &std::free);
    if (outcome == Outcome::LeftToQt) return std::nullopt;
    if (outcome == Outcome::Failed) {
        error = QString::fromUtf8(job.error);
        return QImage();
    }
    QImage image(job.width, job.height, QImage::Format_ARGB32);
    for (int y = 0; y < job.height; ++y) {
        const unsigned char* in = corner.get() + std::size_t(y) * job.width * 4;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < job.width; ++x, in += 4) out[x] = qRgba(in[0], in[1], in[2], in[3]);
    }
    return image;
}

}  // namespace

std::optional<QImage> readPngCorner(int descriptor, int side, QString& error) {
    // A stream of its own over the same open file, read from the start; closing it leaves
    // the caller's descriptor open.
    const int own = ::dup(descriptor);
    if (own < 0) return std::nullopt;
    std::FILE* stream = ::fdopen(own, "rb");
    if (stream == nullptr) {
        ::close(own);
        return std::nullopt;
    }
    std::rewind(stream);
    return cornerFrom(stream, side, error);
}

std::optional<QImage> readPngCorner(QByteArrayView file, int side, QString& error) {
    // fmemopen only reads through the pointer, whatever its type says.
    std::FILE* stream = ::fmemopen(const_cast<char*>(file.data()), std::size_t(file.size()), "rb");
    if (stream == nullptr) return std::nullopt;
    return cornerFrom(stream, side, error);
}

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

constexpr std::uint32_t chunkType(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint8_t(name[3]);
}

// The chunks before the image data that this decoder passes over, each with the one length
// it may have. libpng only records them (the window asks for no gamma or colour handling),
// and where one is malformed it warns and goes on, so none changes the picture or whether
// it loads.
struct PassedChunk {
    std::uint32_t type;
    std::uint32_t length;
};
constexpr PassedChunk kPassedChunks[] = {
    {chunkType("pHYs"), 9},  {chunkType("gAMA"), 4}, {chunkType("sRGB"), 1},
    {chunkType("cHRM"), 32}, {chunkType("tIME"), 7},
};

// libpng's own limit on a PNG's width.
constexpr std::uint32_t kMaxWidth = 1000000;
// Beyond this the image data is decoded row by row, as by libpng, not all at once.
constexpr std::size_t kMaxImageBytes = std::size_t(16) << 20;

// One row's filter undone in place against the row above, a pixel at a time with the
// pixel to the left (and above left) held in registers: each byte waits on the one a pixel
// before it, and a round trip through memory for that made the loop the slowest step.
template <int Bpp, unsigned filter>
void unfilterRow(unsigned char* x, const unsigned char* prior, std::size_t pixels) {
    unsigned left[Bpp] = {};
    unsigned aboveLeft[Bpp] = {};
    for (std::size_t p = 0; p < pixels; ++p, x += Bpp, prior += Bpp) {
#pragma GCC unroll 4
        for (int k = 0; k < Bpp; ++k) {
            const unsigned above = prior[k];
            unsigned value = x[k];
            if constexpr (filter == 1) {
                value += left[k];
            } else if constexpr (filter == 2) {
                value += above;
            } else if constexpr (filter == 3) {
                value += (left[k] + above) / 2;
            } else {
                const int a = int(left[k]), b = int(above), c = int(aboveLeft[k]);
                const int pa = std::abs(b - c);
                const int pb = std::abs(a - c);
                const int pc = std::abs(a + b - 2 * c);
                value += unsigned(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
            }
            value &= 0xFF;
            x[k] = static_cast<unsigned char>(value);
            left[k] = value;
            aboveLeft[k] = above;
        }
    }
}

// The PNG filters undone in place, each row against the one above (zeros above the first).
template <int Bpp>
bool unfilter(unsigned char* raw, std::size_t width, int rows) {
    const std::size_t rowBytes = width * Bpp;
    std::vector<unsigned char> zeros(rowBytes, 0);
    const unsigned char* prior = zeros.data();
    for (int y = 0; y < rows; ++y) {
        unsigned char* row = raw + std::size_t(y) * (rowBytes + 1);
        const unsigned filter = row[0];
        if (filter > 4) return false;  // libpng: "bad adaptive filter value"
        // A loop for each filter, so the choice is made once a row.
        switch (filter) {
            case 0:
                break;
            case 1:
                unfilterRow<Bpp, 1>(row + 1, prior, width);
                break;
            case 2:
                unfilterRow<Bpp, 2>(row + 1, prior, width);
                break;
            case 3:
                unfilterRow<Bpp, 3>(row + 1, prior, width);
                break;
            default:
                unfilterRow<Bpp, 4>(row + 1, prior, width);
                break;
        }
        prior = row + 1;
    }
    return true;
}

}  // namespace

std::optional<Picture> readPlainPng(QByteArrayView file, int side) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    const std::size_t size = std::size_t(file.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return std::nullopt;

    // The next chunk, whole and with the right checksum; false where there is none.
    std::size_t at = sizeof kSignature;
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    const unsigned char* body = nullptr;
    const auto next = [&] {
        if (size - at < 12) return false;
        length = bigEndian32(data + at);
        if (length > size - at - 12) return false;
        type = bigEndian32(data + at + 4);
        body = data + at + 8;
        const uLong crc = ::crc32(::crc32(0, nullptr, 0), data + at + 4, uInt(length) + 4);
        if (crc != bigEndian32(body + length)) return false;
        at += std::size_t(length) + 12;
        return true;
    };

    if (!next() || type != chunkType("IHDR") || length != 13) return std::nullopt;
    const std::uint32_t width = bigEndian32(body);
    const std::uint32_t height = bigEndian32(body + 4);
    const int depth = body[8], colourType = body[9];
    const bool plain = body[10] == 0 && body[11] == 0 && body[12] == 0;  // nor interlaced
    if (width == 0 || width > kMaxWidth || height == 0 || height > std::uint32_t(side) ||
        depth != 8 || (colourType != 2 && colourType != 6) || !plain)
        return std::nullopt;
    const int bpp = colourType == 6 ? 4 : 3;
    const std::size_t rowBytes = std::size_t(width) * bpp;
    const std::size_t imageBytes = (rowBytes + 1) * height;
    if (imageBytes > kMaxImageBytes) return std::nullopt;

    for (;;) {
        if (!next()) return std::nullopt;
        if (type == chunkType("IDAT")) break;
        bool passed = false;
        for (const PassedChunk& chunk : kPassedChunks) {
            if (chunk.type == type && chunk.length == length) passed = true;
        }
        if (!passed) return std::nullopt;
    }

    // The image data of the consecutive IDAT chunks: one zlib stream that ends with the last
    // byte of the last row, at the end of a chunk. (Window size from the stream's header, as
    // libpng reads it.)
    // Left unset: the stream is used only when it fills every byte (avail_out 0 below).
    const std::unique_ptr<unsigned char[]> raw(new unsigned char[imageBytes]);
    z_stream stream{};
    if (inflateInit2(&stream, 0) != Z_OK) return std::nullopt;
    stream.next_out = raw.get();
    stream.avail_out = uInt(imageBytes);
    int result = Z_OK;
    for (bool first = true;; first = false) {
        if (!first && (!next() || type != chunkType("IDAT"))) break;
        if (length > imageBytes) break;  // beyond libpng's limit for one chunk
        if (length == 0) continue;
        stream.next_in = const_cast<unsigned char*>(body);
        stream.avail_in = uInt(length);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK) break;
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && stream.avail_out == 0;
    inflateEnd(&stream);
    if (!whole) return std::nullopt;
    const bool unfiltered = bpp == 4 ? unfilter<4>(raw.get(), width, int(height))
                                     : unfilter<3>(raw.get(), width, int(height));
    if (!unfiltered) return std::nullopt;

    Picture picture;
    picture.width = int(std::min<std::uint32_t>(width, std::uint32_t(side)));
    picture.height = int(height);
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    ColourWord* out = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y, out += picture.width) {
        const unsigned char* in = raw.get() + std::size_t(y) * (rowBytes + 1) + 1;
        if (bpp == 4) {
            for (int x = 0; x < picture.width; ++x, in += 4) {
                out[x] = overBackgroundWord(in[0], in[1], in[2], in[3]);
            }
        } else {
            for (int x = 0; x < picture.width; ++x, in += 3)
                out[x] = colourWord(in[0], in[1], in[2]);
        }
    }
    return picture;
}

}  // namespace wavebench
