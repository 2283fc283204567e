#include "pictures/png_corner.h"

#include <png.h>

#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace wavebench {

namespace {

enum class Outcome { Read, LeftToQt, Failed };

// What libpng's row loop works on. Plain data only: libpng leaves readRows by longjmp on
// an error, which would skip any destructor.
struct RowJob {
    std::FILE* file = nullptr;
    int side = 0;
    unsigned char* corner = nullptr;  // side * side RGBA pixels, side * 4 bytes a row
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
    job->row = static_cast<unsigned char*>(std::malloc(std::size_t(width) * 4));
    if (job->row == nullptr) png_error(png, "out of memory for one row");
    for (int y = 0; y < job->height; ++y) {
        png_read_row(png, job->row, nullptr);
        unsigned char* out = job->corner + std::size_t(y) * job->side * 4;
        for (int i = 0; i < job->width * 4; ++i) out[i] = job->row[i];
    }
    // The rows below the corner are never decoded.
    png_destroy_read_struct(&png, &info, nullptr);
    return Outcome::Read;
}

}  // namespace

std::optional<QImage> readPngCorner(int descriptor, int side, QString& error) {
    std::vector<unsigned char> corner(std::size_t(side) * side * 4);
    RowJob job;
    job.side = side;
    job.corner = corner.data();
    // A stream of its own over the same open file, read from the start; closing it leaves
    // the caller's descriptor open.
    const int own = ::dup(descriptor);
    if (own < 0) return std::nullopt;
    job.file = ::fdopen(own, "rb");
    if (job.file == nullptr) {
        ::close(own);
        return std::nullopt;
    }
    std::rewind(job.file);
    const Outcome outcome = readRows(&job);
    std::fclose(job.file);
    std::free(job.row);
    if (outcome == Outcome::LeftToQt) return std::nullopt;
    if (outcome == Outcome::Failed) {
        error = QString::fromUtf8(job.error);
        return QImage();
    }
    QImage image(job.width, job.height, QImage::Format_ARGB32);
    for (int y = 0; y < job.height; ++y) {
        const unsigned char* in = corner.data() + std::size_t(y) * side * 4;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < job.width; ++x, in += 4) out[x] = qRgba(in[0], in[1], in[2], in[3]);
    }
    return image;
}

}  // namespace wavebench
