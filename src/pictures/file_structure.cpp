#include "pictures/file_structure.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace wavebench {

namespace {

std::uint32_t bigEndian32(QByteArrayView file, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | std::uint8_t(file[at + i]);
    return value;
}

unsigned littleEndian16(QByteArrayView file, qsizetype at) {
    return std::uint8_t(file[at]) | unsigned(std::uint8_t(file[at + 1])) << 8;
}

}  // namespace

//   signature (8) | length (4) type (4) data (length) CRC (4) | ... | 0 "IEND" CRC
bool pngIsComplete(QIODevice& file) {
    const qint64 size = file.size();
    qint64 at = 8;
    while (at + 8 <= size) {
        char head[8];
        if (!file.seek(at) || file.read(head, 8) != 8) return false;
        const QByteArrayView chunk(head, 8);
        const std::uint32_t length = bigEndian32(chunk, 0);
        if (length > 0x7FFFFFFFu) return false;  // the most a chunk may hold
        if (std::memcmp(head + 4, "IEND", 4) == 0) return at + 12 <= size;
        at += 12 + qint64(length);
    }
    return false;
}

// A critical chunk's type starts with a capital letter (IHDR, PLTE, IDAT, IEND). Read in
// pieces, so a PNG of a gigabyte never sits in memory whole.
bool pngCriticalChunksIntact(QIODevice& file) {
    const qint64 size = file.size();
    std::vector<char> piece(1 << 16);
    qint64 at = 8;
    while (at + 12 <= size) {
        char head[8];
        if (!file.seek(at) || file.read(head, 8) != 8) return false;
        const std::uint32_t length = bigEndian32(QByteArrayView(head, 8), 0);
        if (length > 0x7FFFFFFFu || at + 12 + qint64(length) > size) return false;
        if ((head[4] & 0x20) == 0) {
            uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(head + 4), 4);
            for (qint64 left = length; left > 0;) {
                const qint64 want = qMin<qint64>(left, qint64(piece.size()));
                if (file.read(piece.data(), want) != want) return false;
                crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), uInt(want));
                left -= want;
            }
            char stored[4];
            if (file.read(stored, 4) != 4) return false;
            if (bigEndian32(QByteArrayView(stored, 4), 0) != std::uint32_t(crc)) return false;
        }
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        at += 12 + qint64(length);
    }
    return false;
}

//   "GIF89a" | screen (7) | colour table | extensions: 21 label blocks ... 00 |
//   2C descriptor (9) | colour table | code size | blocks: size (1) data ... 00 | ... 3B
bool gifIsComplete(QByteArrayView file) {
    const auto tableSize = [&](qsizetype flagsAt) {
        const std::uint8_t flags = std::uint8_t(file[flagsAt]);
        return flags & 0x80 ? qsizetype(3) << ((flags & 7) + 1) : 0;
    };
    // Past a chain of blocks, each led by its size, to just after the empty one.
    const auto skipBlocks = [&](qsizetype at) {
        while (at < file.size()) {
            const std::uint8_t size = std::uint8_t(file[at++]);
            if (size == 0) return at;
            at += size;
        }
        return qsizetype(-1);
    };
    if (file.size() < 13) return false;
    qsizetype at = 13 + tableSize(10);
    while (at >= 0 && at < file.size()) {
        const std::uint8_t block = std::uint8_t(file[at]);
        if (block == 0x21) {
            at = at + 1 < file.size() ? skipBlocks(at + 2) : -1;
        } else if (block == 0x2C) {
            if (at + 10 >= file.size()) return false;
            return skipBlocks(at + 10 + tableSize(at + 9) + 1) >= 0;
        } else {
            return false;
        }
    }
    return false;
}

//   #define name_width 24
//   #define name_height 20
//   static char name_bits[] = { 0x00, 0x3c, ... };   one byte per 8 pixels, rows padded
bool xbmIsComplete(QByteArrayView file, QSize size) {
    const qsizetype brace = file.indexOf('{');
    if (brace < 0) return false;
    const qint64 needed = qint64((size.width() + 7) / 8) * size.height();
    qint64 values = 0;
    for (qsizetype at = brace; at + 1 < file.size() && values < needed; ++at) {
        if (file[at] == '0' && (file[at + 1] == 'x' || file[at + 1] == 'X')) ++values;
    }
    return values >= needed;
}

//   header (18) | image id | colour map | pixels, w * h * depth / 8 | ... | footer (26)
bool tgaIsComplete(QByteArrayView file) {
    constexpr qsizetype kHeader = 18, kFooter = 26;
    if (file.size() < kHeader) return false;
    int mapDepth = std::uint8_t(file[7]);
    if (mapDepth == 15) mapDepth = 16;
    const qint64 map = file[1] == 1 ? qint64(littleEndian16(file, 5)) * mapDepth / 8 : 0;
    const qint64 pixels =
        qint64(littleEndian16(file, 12)) * littleEndian16(file, 14) * std::uint8_t(file[16]) / 8;
    return kHeader + std::uint8_t(file[0]) + map + pixels + kFooter <= file.size();
}

//   "BM" | file size (4) | reserved (4) | data offset (4) | header size (4) |
//   width, height: 2 bytes each in a 12-byte core header, else 4 (signed)
QSize bmpHeaderSize(QByteArrayView file) {
    constexpr qsizetype kHeaderAt = 14;
    if (file.size() < kHeaderAt + 12 || !file.startsWith("BM")) return {};
    const auto littleEndian32 = [&](qsizetype at) {
        return std::int32_t(littleEndian16(file, at) | std::uint32_t(littleEndian16(file, at + 2))
                                                           << 16);
    };
    if (littleEndian32(kHeaderAt) == 12) {
        return {int(littleEndian16(file, kHeaderAt + 4)), int(littleEndian16(file, kHeaderAt + 6))};
    }
    const std::int32_t height = littleEndian32(kHeaderAt + 8);
    // INT_MIN has no positive counterpart; no picture is that tall anyway.
    if (height == INT32_MIN) return {};
    return {littleEndian32(kHeaderAt + 4), height < 0 ? -height : height};
}

namespace {

// WBMP's numbers: 7 bits a byte, most significant first, the top bit set on all but the last.
bool wbmpNumber(QByteArrayView file, qsizetype& at, qint64& value) {
    value = 0;
    for (int i = 0; i < 4 && at < file.size(); ++i) {
        const std::uint8_t byte = std::uint8_t(file[at++]);
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

//   type 0 | fixed header 0 | width | height | ((width + 7) / 8) * height bytes
bool isCutWbmp(QByteArrayView file) {
    if (file.size() < 4 || file[0] != 0 || file[1] != 0) return false;
    qsizetype at = 2;
    qint64 width = 0, height = 0;
    if (!wbmpNumber(file, at, width) || !wbmpNumber(file, at, height)) return false;
    if (width < 1 || height < 1) return false;
    return file.size() - at < (width + 7) / 8 * height;
}

bool isXbmHeader(QByteArrayView file) {
    const qsizetype end = file.indexOf('\n');
    const QByteArrayView firstLine = file.first(end < 0 ? file.size() : end);
    return firstLine.startsWith("#define ") && firstLine.indexOf("_width ") > 0;
}

}  // namespace

const char* cutShortHeaderFormat(QByteArrayView file) {
    if (isCutWbmp(file)) return "WBMP";
    if (isXbmHeader(file)) return "XBM";
    return nullptr;
}

}  // namespace wavebench
