/*
 * Builds small picture files in memory, through Qt's writers or byte by byte, and puts bytes on
 * disk for tests. An image saved by FixtureDir passes through encode into a byte array, which its
 * writeBytes then stores in the temporary folder; the hand-made formats stop at the byte array and
 * leave storing to the caller. The PNG and MNG makers share appendPngChunk, which lays numbers
 * down high byte first, while the GIF, TGA and gzip makers use put16, low byte first. Failed
 * writes are reported through EXPECT, so the helpers carry on and still return.
 */
#include "fixture_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace wavebench::test {

FixtureDir::FixtureDir() {
    // A constructor cannot use gtest's ASSERT macros, which return from the function, so the
    // failure is recorded and the test runs on.
    EXPECT_TRUE(dir_.isValid()) << "no temporary folder";
}

QString FixtureDir::writeImage(const QString& name, const QImage& image, const char* format,
                               int quality) const {
    return writeBytes(name, encode(image, format, quality));
}

QString FixtureDir::writeBytes(const QString& name, const QByteArray& bytes) const {
    const QString file = path(name);
    // The path is returned even when opening or writing failed, with the recorded failure as the
    // only sign. `out` closes on return, so the next reader finds the file complete.
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(file);
    EXPECT_EQ(out.write(bytes), bytes.size()) << qPrintable(file);
    return file;
}

void writeBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.constData(), bytes.size());
    // A file that could not be opened also leaves the stream in a failed state, so one check
    // covers both steps.
    EXPECT_TRUE(out.good()) << path;
}

std::string lockAgainstReading(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::permissions(path, fs::perms::none, error);
    if (error) return "cannot take the read permission away: " + error.message();
    // For an ordinary user the empty mode is enough and the work ends here. Root still passes this
    // check and goes on to the link.
    if (::access(path.c_str(), R_OK) != 0) return {};
    // The page cache's flush: mode 0200, and the kernel checks a setting's own mode even
    // for root.
    const fs::path writeOnly = "/proc/sys/vm/drop_caches";
    fs::remove(path, error);
    // The link needs the name free, so it is made only after a removal that worked; either step's
    // error reaches the check below.
    if (!error) fs::create_symlink(writeOnly, path, error);
    if (error)
        return "cannot put a link to " + writeOnly.string() + " in its place: " + error.message();
    // access follows the link, so this asks about the kernel setting and not about the link
    // itself.
    if (::access(path.c_str(), R_OK) == 0) {
        return "running with the right to read any file, and even " + writeOnly.string() +
               " opens for reading here";
    }
    return {};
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
    // A failed write still returns whatever reached the buffer.
    EXPECT_TRUE(writer.write(image)) << format << ": " << qPrintable(writer.errorString());
    return bytes;
}

namespace {

// Low byte first, keeping only the low 16 bits: 0x1234 becomes 34 12.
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
        // Plain char may be signed; without the cast a byte such as 0x89 would extend its sign
        // into the upper 24 bits of the CRC.
        crc ^= static_cast<std::uint8_t>(c);
        // 0 - 1 is all ones and 0 - 0 is zero, so the polynomial is mixed in only when the bit
        // shifted out is 1, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendPngChunk(QByteArray& out, const char* type, const QByteArray& data) {
    put32be(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, and the length counts the data
    // alone. An empty IEND thus has length 0 and a CRC over its four letters.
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
    // The length is given because the data holds zero bytes: taken as a C string it would end
    // after the first three.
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
        // The header promises four colours, so a shorter palette is filled up with black; entries
        // past the fourth are ignored.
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
        // Indices must be 0 to 3: 4 and 5 are the clear and end codes, and a value above 7 would
        // spill into the next code's bits.
        codes.push_back(indices[i]);
    }
    codes.push_back(kEnd);
    QByteArray packed;
    unsigned bits = 0, nbits = 0;
    for (unsigned code : codes) {
        // Codes fill each byte from its low bit up. Indices 0, 1 give the codes 4, 0, 1, 5: the
        // first three make 9 bits, so 0x44 goes out and one bit stays; the end code leaves 4 bits,
        // written below as 0x0A.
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
    // A block's length is a single byte, hence at most 255 bytes each; the zero byte after the
    // loop ends the chain.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    gif.append(char(0x3B));
    return gif;
}

QByteArray handMadeTga(const QImage& image) {
    QByteArray tga(12, '\0');
    tga[2] = 2;  // uncompressed true colour, no colour map
    put16(tga, image.width());
    put16(tga, image.height());
    tga.append(char(24));
    tga.append(char(0x20));  // top row first
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // TGA stores each pixel as blue, green, red.
            tga.append(char(qBlue(c)));
            tga.append(char(qGreen(c)));
            tga.append(char(qRed(c)));
        }
    }
    // The TGA 2.0 footer (no extension or developer area): Qt's reader takes no other.
    tga.append(QByteArray(8, '\0'));
    // The text has 17 characters; the count of 18 takes in the closing zero byte, which belongs to
    // the footer.
    tga.append("TRUEVISION-XFILE.", 18);
    return tga;
}

QByteArray handMadeMng(const QImage& image) {
    QByteArray mng("\x8AMNG\r\n\x1A\n", 8);
    QByteArray mhdr;
    put32be(mhdr, static_cast<std::uint32_t>(image.width()));
    put32be(mhdr, static_cast<std::uint32_t>(image.height()));
    put32be(mhdr, 1);  // ticks per second
    put32be(mhdr, 1);  // layers
    put32be(mhdr, 1);  // frames
    put32be(mhdr, 1);  // play time
    put32be(mhdr, 1);  // simplicity: a valid profile and nothing more promised
    appendPngChunk(mng, "MHDR", mhdr);
    // The PNG's chunks as they are, past its own signature.
    mng.append(encode(image, "png").mid(8));
    appendPngChunk(mng, "MEND", {});
    return mng;
}

QByteArray gzipStored(const QByteArray& bytes) {
    QByteArray gz("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);  // deflate, Unix
    constexpr qsizetype kBlock = 0xFFFF;
    qsizetype at = 0;
    // The body runs at least once, so empty input still gets its one, final, empty block. 65536
    // bytes give a block of 65535 marked 0 and a block of 1 marked 1.
    do {
        const QByteArray block = bytes.mid(at, kBlock);
        at += block.size();
        gz.append(char(at >= bytes.size() ? 1 : 0));  // last block?
        put16(gz, static_cast<unsigned>(block.size()));
        // A stored block repeats its length with all bits inverted, as a check for the decoder: 5
        // is followed by 0xFFFA.
        put16(gz, static_cast<unsigned>(~block.size() & 0xFFFF));
        gz.append(block);
    } while (at < bytes.size());
    const std::uint32_t crc = crc32(bytes);
    // The trailer holds the CRC and then the input's size modulo 2^32, both low half first.
    put16(gz, crc & 0xFFFF);
    put16(gz, crc >> 16);
    put16(gz, static_cast<unsigned>(bytes.size() & 0xFFFF));
    put16(gz, static_cast<unsigned>((bytes.size() >> 16) & 0xFFFF));
    return gz;
}

QRgb patternedAt(int x, int y) {
    // 5 is odd, so green differs between any two rows less than 256 apart; within a row, red does
    // the same for columns. The pattern repeats every 256 pixels each way. Pixel (1, 2) is (9, 13,
    // 17).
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
