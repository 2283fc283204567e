#include "bomb_files.h"

#include <zlib.h>

#include <QtEndian>
#include <cstdint>
#include <initializer_list>

namespace wavebench::test {

namespace {

QByteArray bigEndian32(std::uint32_t value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian(std::uint32_t value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i));
    return out;
}

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values) out += char(value);
    return out;
}

QByteArray bigEndian16(unsigned value) {
    return bytesOf({int(value >> 8 & 0xFF), int(value & 0xFF)});
}

QByteArray pngChunk(const char* kind, const QByteArray& data) {
    const QByteArray typed = QByteArray(kind, 4) + data;
    return bigEndian32(std::uint32_t(data.size())) + typed +
           bigEndian32(std::uint32_t(
               crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// `pieces` times `piece`, deflated as they go so the whole never sits in memory; `window`
// 15 for a zlib stream, 31 for gzip.
QByteArray deflatedRepeats(const QByteArray& head, const QByteArray& piece, qint64 pieces,
                           const QByteArray& tail, int window) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, window, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    QByteArray buffer(1 << 16, '\0');
    const auto feed = [&](const QByteArray& in, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream.avail_in = uInt(in.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (qint64 i = 0; i < pieces; ++i) feed(piece, Z_NO_FLUSH);
    feed(tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// Grey, every row filtered with 0 and every pixel 0.
QByteArray png(int side) {
    const QByteArray header = bigEndian32(side) + bigEndian32(side) + QByteArray("\x08\0\0\0\0", 5);
    const QByteArray row(side + 1, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header) +
           pngChunk("IDAT", deflatedRepeats({}, row, side, {}, 15)) + pngChunk("IEND", {});
}

QByteArray jpegSegment(unsigned marker, const QByteArray& body) {
    return bytesOf({0xFF, int(marker)}) + bigEndian16(unsigned(body.size() + 2)) + body;
}

// Every block's DC difference 0 and every block's AC an end-of-block, each a one-bit
// Huffman code, so the data costs one or two bits a block: few bytes for many blocks, but
// a progressive or multi-scan decoder keeps the coefficients of them all.
QByteArray jpeg(int side, bool progressive, int components) {
    QByteArray out("\xff\xd8");
    out += jpegSegment(0xDB, bytesOf({0}) + QByteArray(64, '\1'));
    QByteArray frame = bytesOf({8}) + bigEndian16(side) + bigEndian16(side) + char(components);
    for (int c = 0; c < components; ++c) frame += bytesOf({c + 1, 0x11, 0});
    out += jpegSegment(progressive ? 0xC2 : 0xC0, frame);
    // One code of length 1, for symbol 0.
    const QByteArray oneCode = bytesOf({1}) + QByteArray(15, '\0') + bytesOf({0});
    out += jpegSegment(0xC4, bytesOf({0x00}) + oneCode + bytesOf({0x10}) + oneCode);
    const qint64 blocks = qint64((side + 7) / 8) * ((side + 7) / 8);
    for (int c = 0; c < components; ++c) {
        // Progressive: the DC scan alone; sequential: one component a scan, not interleaved.
        out += jpegSegment(0xDA, bytesOf({1, c + 1, 0, 0, progressive ? 0 : 63, 0}));
        const qint64 bits = blocks * (progressive ? 1 : 2);
        out += QByteArray(qsizetype((bits + 7) / 8), '\0');
    }
    return out + QByteArray("\xff\xd9");
}

const QByteArray kSvgHead = R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                            R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="64">)";
const QByteArray kSvgTail = R"(<rect width="64" height="64" fill="red"/></svg>)";

// 1 GiB of spaces in a drawing of 64 x 64.
QByteArray svgzOfSpaces() {
    return deflatedRepeats(kSvgHead, QByteArray(1 << 20, ' '), 1024, kSvgTail, 31);
}

// Within the text limit, but an element every 20 bytes.
QByteArray svgzOfPaths() {
    const QByteArray path = R"(<path d="M0 0L1 1"/>)";
    return deflatedRepeats(kSvgHead, path, (15 << 20) / path.size(), kSvgTail, 31);
}

// Entities that expand tenfold at each of nine levels.
QByteArray svgOfEntities() {
    QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a0 \"lollollollol\">\n";
    for (int level = 1; level < 10; ++level) {
        text += "<!ENTITY a" + QByteArray::number(level) + " \"" +
                QByteArray("&a" + QByteArray::number(level - 1) + ";").repeated(10) + "\">\n";
    }
    return text + "]>\n" + kSvgHead + "<desc>&a9;</desc>" + kSvgTail;
}

// An entity of 200 elements, referenced 20000 times.
QByteArray svgOfMarkupEntities() {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY e \"" +
           QByteArray("<g/>").repeated(200) + "\">\n]>\n" + kSvgHead +
           QByteArray("&e;").repeated(20000) + kSvgTail;
}

// `count` embedded PNGs of 4000 x 4000, each 61 MiB decoded.
QByteArray svgOfEmbeddedPictures(int count) {
    const QByteArray image = R"(<image width="64" height="64" xlink:href="data:image/png;base64,)" +
                             png(4000).toBase64() + "\"/>";
    return kSvgHead + image.repeated(count) + kSvgTail;
}

// One deflated strip of a grey picture.
QByteArray tiff(int side) {
    const QByteArray strip = deflatedRepeats({}, QByteArray(side, '\0'), side, {}, 15);
    struct Entry {
        unsigned tag, type;
        std::uint32_t value;
    };
    const std::initializer_list<Entry> entries = {{256, 4, std::uint32_t(side)},
                                                  {257, 4, std::uint32_t(side)},
                                                  {258, 3, 8},
                                                  {259, 3, 8},
                                                  {262, 3, 1},
                                                  {273, 4, 0},
                                                  {277, 3, 1},
                                                  {278, 4, std::uint32_t(side)},
                                                  {279, 4, std::uint32_t(strip.size())}};
    const std::uint32_t dataAt = std::uint32_t(8 + 2 + 12 * entries.size() + 4);
    QByteArray out = QByteArray("II*\0", 4) + littleEndian(8, 4) + littleEndian(entries.size(), 2);
    for (const Entry& e : entries) {
        out += littleEndian(e.tag, 2) + littleEndian(e.type, 2) + littleEndian(1, 4) +
               littleEndian(e.tag == 273 ? dataAt : e.value, 4);
    }
    return out + littleEndian(0, 4) + strip;
}

// A screen and one frame of 65535 x 65535 whose LZW codes are a clear code and an end.
QByteArray gif() {
    return QByteArray("GIF89a") + littleEndian(65535, 2) + littleEndian(65535, 2) +
           QByteArray("\x80\0\0\0\0\0\xff\xff\xff", 9) + "\x2c" + littleEndian(0, 4) +
           littleEndian(65535, 2) + littleEndian(65535, 2) +
           QByteArray("\0\x02\x02\x4c\x01\0\x3b", 7);
}

// Lossless, 16383 x 16383: every prefix code has one symbol, so no pixel costs a bit.
// The whole bit stream is 63 bits, written from the least significant.
QByteArray webp() {
    std::uint64_t bits = 0;
    int at = 0;
    const auto put = [&](std::uint64_t value, int width) {
        bits |= value << at;
        at += width;
    };
    put(0x2F, 8);  // the signature
    put(16383 - 1, 14);
    put(16383 - 1, 14);
    put(0, 4);  // no alpha, version 0
    put(0, 3);  // no transform, no colour cache, no meta prefix codes
    // Green, red, blue, alpha and distance: a simple code (1) of one symbol (0) given in
    // one bit (0), symbol 0.
    for (int code = 0; code < 5; ++code) put(0b0001, 4);
    const QByteArray payload =
        littleEndian(std::uint32_t(bits), 4) + littleEndian(std::uint32_t(bits >> 32), 4);
    const QByteArray chunk = "VP8L" + littleEndian(std::uint32_t(payload.size()), 4) + payload;
    return "RIFF" + littleEndian(std::uint32_t(4 + chunk.size()), 4) + "WEBP" + chunk;
}

// An icon whose one entry is a PNG of 20000 x 20000.
QByteArray ico() {
    const QByteArray image = png(20000);
    return littleEndian(0, 2) + littleEndian(1, 2) + littleEndian(1, 2) + QByteArray(4, '\0') +
           littleEndian(1, 2) + littleEndian(32, 2) + littleEndian(std::uint32_t(image.size()), 4) +
           littleEndian(22, 4) + image;
}

// A frame of 20000 x 20000 whose one picture is a PNG of zeros.
QByteArray mng() {
    const QByteArray image = png(20000);
    QByteArray header;
    for (std::uint32_t value : {20000u, 20000u, 1u, 1u, 1u, 0u, 1u}) header += bigEndian32(value);
    return QByteArray("\x8aMNG\r\n\x1a\n") + pngChunk("MHDR", header) +
           image.sliced(8, image.size() - 8) + pngChunk("MEND", {});
}

// A header of 60000 x 60000, 24 bits, and no pixels.
QByteArray bmp() {
    QByteArray header = littleEndian(40, 4) + littleEndian(60000, 4) + littleEndian(60000, 4) +
                        littleEndian(1, 2) + littleEndian(24, 2) + QByteArray(24, '\0');
    return "BM" + littleEndian(14 + 40 + 16, 4) + littleEndian(0, 4) + littleEndian(54, 4) +
           header + QByteArray(16, '\0');
}

// Headers of 60000 x 60000 (65535 x 65535 for TGA) followed by next to no data.
QByteArray netpbm() {
    return QByteArray("P5\n60000 60000\n255\n") + QByteArray(16, '\0');
}

QByteArray xpm() {
    return "/* XPM */\nstatic char *b[] = {\n\"60000 60000 1 1\",\n\"a c #ff0000\",\n\"a\"\n};\n";
}

QByteArray tga() {
    return bytesOf({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0}) +
           QByteArray(64, '\0') + QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.\0", 18);
}

QByteArray wbmp() {
    // 60000 in WBMP's 7 bits a byte: 0x83 0xD4 0x60.
    return bytesOf({0, 0, 0x83, 0xD4, 0x60, 0x83, 0xD4, 0x60}) + QByteArray(16, '\0');
}

}  // namespace

QByteArray svgOfLongPath(int segments) {
    return kSvgHead + "<path d=\"M0 0" + QByteArray("L1 1").repeated(segments) + "\"/>" + kSvgTail;
}

const std::vector<Bomb>& bombs() {
    static const std::vector<Bomb> all = {
        {"spaces.svgz", "too large (the compressed SVG inflates to more than 16 MiB", svgzOfSpaces},
        {"paths.svgz", "too large (the SVG has more than 20000 elements)", svgzOfPaths},
        {"entities.svg", "damaged", svgOfEntities},
        {"markup-entities.svg", "its entities hold markup", svgOfMarkupEntities},
        {"three-pictures.svg", "too large (the SVG embeds more than 2 pictures)",
         [] { return svgOfEmbeddedPictures(3); }},
        {"two-pictures.svg", "", [] { return svgOfEmbeddedPictures(2); }},
        {"progressive.jpg", "too large (24000 x 24000 pixels in progressive scans",
         [] { return jpeg(24000, true, 1); }},
        {"multi-scan.jpg", "too large (12000 x 12000 pixels in one scan per component",
         [] { return jpeg(12000, false, 3); }},
        {"deflated.tiff", "too large (20000 x 20000 pixels)", [] { return tiff(20000); }},
        {"screen.gif", "too large (65535 x 65535 pixels)", gif},
        {"lossless.webp", "too large (16383 x 16383 pixels)", webp},
        {"png-inside.ico", "damaged", ico},
        {"png-inside.mng", "damaged", mng},
        {"zeros.png", "", [] { return png(20000); }},
        {"header.bmp", "too large (60000 x 60000 pixels)", bmp},
        {"header.pgm", "damaged", netpbm},
        {"header.xpm", "damaged", xpm},
        {"header.tga", "not a picture", tga},
        {"header.wbmp", "damaged", wbmp},
    };
    return all;
}

}  // namespace wavebench::test
