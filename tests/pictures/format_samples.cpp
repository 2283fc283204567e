/*
 * Builds a list of named sample files, most of them encodings of one patterned picture. Formats
 * and variants that Qt can write go through written(), which lets a sample adjust the writer; the
 * others are put together by hand from the byte helpers here and from handMadeGif, crc32 and
 * appendPngChunk. The SVG and GIF samples draw pictures of their own at the same size, so their
 * pixels don't follow patternedAt(). A failed Qt write is recorded by EXPECT and its sample stays
 * in the list with whatever bytes were produced.
 */
#include "format_samples.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>

#include "fixture_files.h"

namespace wavebench::test {

namespace {

QByteArray written(const QImage& image, const char* format,
                   const std::function<void(QImageWriter&)>& configure = {}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Settings have to reach the writer before write() uses them. The default `configure` is an
    // empty function, and calling that would throw.
    if (configure) configure(writer);
    EXPECT_TRUE(writer.write(image)) << format << ": " << qPrintable(writer.errorString());
    return bytes;
}

void put16le(QByteArray& out, unsigned v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Low half first, each half low byte first, for BMP fields and the gzip trailer. The big-endian
// put32be below is for MNG.
void put32le(QByteArray& out, std::uint32_t v) {
    put16le(out, v & 0xFFFF);
    put16le(out, v >> 16);
}

void put32be(QByteArray& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

// Uncompressed 24-bit true colour, rows from the top (descriptor bit 5), with the TGA 2.0
// footer that Qt's reader requires.
QByteArray tga(const QImage& image) {
    QByteArray out(12, '\0');
    out[2] = 2;
    put16le(out, image.width());
    put16le(out, image.height());
    out.append(char(24));
    out.append(char(0x20));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // TGA stores a pixel as blue, green, red.
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
        }
    }
    out.append(QByteArray(8, '\0'));  // no extension or developer area
    out.append("TRUEVISION-XFILE.", 17);
    // The footer's closing zero, added separately because the length of 17 above stops before the
    // literal's own.
    out.append('\0');
    return out;
}

// The plain (text) kinds of PBM, PGM and PPM, which Qt reads but writes only as raw bytes.
QByteArray plainPnm(const QImage& image, char kind) {
    // `kind` is the digit of the file's magic number: '1' for black and white, '2' for grey, and
    // anything else is written as colour. The bitmap kind has no maximum value in its header; a
    // "255" there would be read as pixels.
    QByteArray out = QByteArray("P") + kind + "\n" + QByteArray::number(image.width()) + " " +
                     QByteArray::number(image.height()) + "\n" + (kind == '1' ? "" : "255\n");
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (kind == '1') {
                // In PBM a 1 is black, so the dark pixels get it.
                out += qGray(p) < 128 ? "1 " : "0 ";
            } else if (kind == '2') {
                out += QByteArray::number(qGray(p)) + " ";
            } else {
                out += QByteArray::number(qRed(p)) + " " + QByteArray::number(qGreen(p)) + " " +
                       QByteArray::number(qBlue(p)) + " ";
            }
        }
        out += "\n";
    }
    return out;
}

// A BMP written by hand: 24-bit rows stored from the top (a negative height), or 32-bit
// with an alpha mask (BITFIELDS in a version 4 header), which Qt reads as ARGB32.
QByteArray handMadeBmp(const QImage& image, bool withAlpha) {
    const int width = image.width(), height = image.height();
    const int bits = withAlpha ? 32 : 24;
    // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes and are
    // stored in 16, while 24 pixels take exactly 72.
    const int rowBytes = (width * bits + 31) / 32 * 4;
    const int headerBytes = withAlpha ? 108 : 40;
    QByteArray out("BM");
    // The 14 is the size of the file header that comes before the 40- or 108-byte picture header.
    // A 24 x 20 picture without alpha gives 14 + 40 + 72 * 20 = 1494.
    put32le(out, 14 + headerBytes + rowBytes * height);
    put32le(out, 0);
    put32le(out, 14 + headerBytes);
    put32le(out, headerBytes);
    put32le(out, width);
    // The cast keeps the two's complement bits of the negative height: 20 rows become 0xFFFFFFEC.
    put32le(out, withAlpha ? height : std::uint32_t(-height));
    put16le(out, 1);
    put16le(out, bits);
    put32le(out, withAlpha ? 3 : 0);  // BITFIELDS, or none
    put32le(out, rowBytes * height);
    for (int i = 0; i < 4; ++i) put32le(out, 0);  // resolution, colours used and important
    if (withAlpha) {
        // Masks go in the order red, green, blue, alpha. They match the byte order blue, green,
        // red, alpha written below, read as a little-endian word.
        for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
            put32le(out, mask);
        put32le(out, 0x73524742);          // 'sRGB'
        out.append(QByteArray(48, '\0'));  // end points and gamma, unused for sRGB
    }
    for (int row = 0; row < height; ++row) {
        // A positive height means the bottom row comes first, so with 20 rows the alpha variant
        // starts at y = 19.
        const int y = withAlpha ? height - 1 - row : row;
        QByteArray bytes;
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            bytes.append(char(qBlue(p)));
            bytes.append(char(qGreen(p)));
            bytes.append(char(qRed(p)));
            // Alpha comes from the column, not from the image: 255 at x = 0 down to 71 at x = 23.
            // Past x = 31 it would wrap round to 255.
            if (withAlpha) bytes.append(char(255 - x * 8));
        }
        // Adds the row padding; 32-bit rows are already a multiple of four and stay as they are.
        out.append(bytes.leftJustified(rowBytes, '\0'));
    }
    return out;
}

// The simplest MNG: its header, one embedded PNG picture (the PNG's chunks without the
// signature) and the end chunk.
QByteArray mng(const QImage& image) {
    QByteArray out("\x8AMNG\r\n\x1A\n", 8);
    QByteArray header;
    put32be(header, image.width());
    put32be(header, image.height());
    put32be(header, 1);                              // ticks per second
    for (int i = 0; i < 3; ++i) put32be(header, 0);  // layers, frames, play time: unknown
    put32be(header, 1);                              // simplicity: valid profile, nothing else
    appendPngChunk(out, "MHDR", header);
    // Skips the eight signature bytes of the PNG, because the MNG has its own and takes the chunks
    // directly.
    out.append(written(image, "png").mid(8));
    appendPngChunk(out, "MEND", {});
    return out;
}

// Draws bands four rows high, each in its own flat colour, in place of the pixel pattern.
QByteArray svg(int width, int height) {
    QByteArray text = "<svg xmlns='http://www.w3.org/2000/svg' width='" +
                      QByteArray::number(width) + "' height='" + QByteArray::number(height) +
                      "'>\n";
    for (int y = 0; y < height; y += 4) {
        text += "<rect x='0' y='" + QByteArray::number(y) + "' width='" +
                QByteArray::number(width) + "' height='4' fill='#" +
                QByteArray::number(0x102030 + y * 0x0A0805, 16).right(6) + "'/>\n";
    }
    return text + "</svg>\n";
}

// gzip around zlib's deflate data: qCompress gives a 4-byte length, a 2-byte zlib header,
// the deflate data and a 4-byte Adler-32.
QByteArray gzip(const QByteArray& data) {
    const QByteArray zlib = qCompress(data, 9);
    QByteArray out("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10);
    // Cuts 4 + 2 bytes from the front and 4 from the end, hence the 10, leaving the bare deflate
    // data that gzip wraps.
    out.append(zlib.mid(6, zlib.size() - 10));
    // CRC and length describe the uncompressed data, not the deflate bytes.
    put32le(out, crc32(data));
    put32le(out, static_cast<std::uint32_t>(data.size()));
    return out;
}

// Slanting stripes three pixels wide that shift with each row, so pixels directly above one
// another differ. The modulo keeps indices within the four colours handMadeGif can hold: x = 7, y
// = 3 gives (2 + 3) % 4 = 1.
QByteArray gif(int width, int height) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) indices.push_back(std::uint8_t((x / 3 + y) % 4));
    }
    return handMadeGif(width, height, {0x4080C0, 0xFF0000, 0x00FF00, 0x202020}, indices);
}

}  // namespace

std::vector<FormatSample> formatSamples() {
    const QImage picture = patterned(kSampleWidth, kSampleHeight);
    // Shared by the one-bit samples, so the raw and plain PBM start from the same black and white
    // pixels.
    const QImage mono = picture.convertToFormat(QImage::Format_Mono);
    // Captures `q` by value because the returned function runs later, inside written(), when the
    // parameter is gone.
    const auto quality = [](int q) { return [q](QImageWriter& w) { w.setQuality(q); }; };
    // Converted and lossy samples can't be expected to match patternedAt() exactly: Indexed8 holds
    // at most 256 colours for 480 pixels, and JPEG alters levels. Qt's WebP writer switches to
    // lossless at quality 100, and 1 selects LZW in its TIFF writer.
    return {
        {"bmp", written(picture, "bmp")},
        {"bmp_palette", written(picture.convertToFormat(QImage::Format_Indexed8), "bmp")},
        {"bmp_mono", written(mono, "bmp")},
        {"bmp_top_down", handMadeBmp(picture, false)},
        {"bmp_alpha", handMadeBmp(picture, true)},
        {"cur", written(picture, "cur")},
        {"gif", gif(kSampleWidth, kSampleHeight)},
        {"ico", written(picture, "ico")},
        {"jpeg", written(picture, "jpeg", quality(90))},
        {"jpeg_progressive",
         written(picture, "jpeg", [](QImageWriter& w) { w.setProgressiveScanWrite(true); })},
        {"mng", mng(picture)},
        {"pbm", written(mono, "pbm")},
        {"pbm_plain", plainPnm(mono, '1')},
        {"pgm", written(picture.convertToFormat(QImage::Format_Grayscale8), "pgm")},
        {"pgm_plain", plainPnm(picture, '2')},
        {"ppm", written(picture, "ppm")},
        {"ppm_plain", plainPnm(picture, '3')},
        {"png", written(picture, "png")},
        {"png_palette", written(picture.convertToFormat(QImage::Format_Indexed8), "png")},
        {"svg", svg(kSampleWidth, kSampleHeight)},
        {"svgz", gzip(svg(kSampleWidth, kSampleHeight))},
        {"tga", tga(picture)},
        {"tiff", written(picture, "tiff")},
        {"tiff_lzw", written(picture, "tiff", [](QImageWriter& w) { w.setCompression(1); })},
        {"wbmp", written(mono, "wbmp")},
        {"webp", written(picture, "webp", quality(80))},
        {"webp_lossless", written(picture, "webp", quality(100))},
        {"xbm", written(mono, "xbm")},
        {"xpm", written(picture.convertToFormat(QImage::Format_Indexed8), "xpm")},
    };
}

}  // namespace wavebench::test
