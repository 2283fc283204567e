#include "fixture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <fstream>

namespace wavebench::test {

FixtureDir::FixtureDir() {
    EXPECT_TRUE(dir_.isValid()) << "no temporary folder";
}

QString FixtureDir::writeImage(const QString& name, const QImage& image, const char* format,
                               int quality) const {
    return writeBytes(name, encode(image, format, quality));
}

QString FixtureDir::writeBytes(const QString& name, const QByteArray& bytes) const {
    const QString file = path(name);
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(file);
    EXPECT_EQ(out.write(bytes), bytes.size()) << qPrintable(file);
    return file;
}

void writeBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
    EXPECT_TRUE(out.good()) << path;
}

std::string utf8(const QString& path) {
    return path.toStdString();
}

QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << qPrintable(writer.errorString());
    return bytes;
}

namespace {

void put16(QByteArray& out, unsigned v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32be(QByteArray& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

}  // namespace

// ISO 3309 polynomial, reflected, bit by bit: slow but short.
std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendPngChunk(QByteArray& out, const char* type, const QByteArray& data) {
    put32be(out, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    put32be(out, crc32(typed));
}

QByteArray pngHeaderOnly(std::uint32_t width, std::uint32_t height, bool interlaced) {
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray ihdr;
    put32be(ihdr, width);
    put32be(ihdr, height);
    ihdr.append("\x08\x02\x00\x00", 4);  // 8 bits, RGB, deflate, no filter
    ihdr.append(char(interlaced ? 1 : 0));
    appendPngChunk(png, "IHDR", ihdr);
    appendPngChunk(png, "IDAT", QByteArray("\x78\x9C\x03\x00\x00\x00\x00\x01", 8));
    appendPngChunk(png, "IEND", {});
    return png;
}

QByteArray handMadeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                       const std::vector<std::uint8_t>& indices, int transparentIndex) {
    QByteArray gif("GIF89a");
    put16(gif, width);
    put16(gif, height);
    gif.append(char(0xF1));  // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t c = i < int(palette.size()) ? palette[i] : 0;
        gif.append(char(c >> 16));
        gif.append(char(c >> 8));
        gif.append(char(c));
    }
    if (transparentIndex >= 0) {
        gif.append("\x21\xF9\x04\x01\x00\x00", 6);
        gif.append(char(transparentIndex));
        gif.append(char(0));
    }
    gif.append(char(0x2C));
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, width);
    put16(gif, height);
    gif.append(char(0));

    // LZW with 2-bit symbols: a clear code before every second literal keeps the table
    // from growing, so every code stays 3 bits wide and no compression is needed.
    constexpr unsigned kClear = 4, kEnd = 5, kWidth = 3;
    std::vector<unsigned> codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0) codes.push_back(kClear);
        codes.push_back(indices[i]);
    }
    codes.push_back(kEnd);
    QByteArray packed;
    unsigned bits = 0, nbits = 0;
    for (unsigned code : codes) {
        bits |= code << nbits;
        nbits += kWidth;
        while (nbits >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            nbits -= 8;
        }
    }
    if (nbits > 0) packed.append(char(bits & 0xFF));

    gif.append(char(2));  // minimum code size
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    gif.append(char(0x3B));
    return gif;
}

QRgb patternedAt(int x, int y) {
    return qRgb((x * 7 + y) & 0xFF, (y * 5 + 3) & 0xFF, (x * 11 + y * 3) & 0xFF);
}

QImage patterned(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixel(x, y, patternedAt(x, y));
    }
    return image;
}

}  // namespace wavebench::test
