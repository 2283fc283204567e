#include "frontend/real_files/coefficient_file.h"

#include <zstd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "codec/channel_settings.h"
#include "codec/coefficient_layout.h"
#include "codec/level_sizes.h"
#include "codec/pyramid.h"
#include "colour/pane.h"

namespace wavebench {

namespace {

// The strongest of zstd's ordinary levels: the file is small and coded once.
constexpr int kZstdLevel = 19;

// A zstd frame starts with its 4-byte magic number, then the frame header descriptor, whose
// bit 2 says whether the content's checksum ends the frame.
constexpr std::size_t kFrameDescriptor = 4;
constexpr std::uint8_t kChecksumFlag = 0x04;

void putLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t getLe(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

void checkPlanes(const RoundedPlanes& planes) {
    const auto count = static_cast<std::size_t>(std::max<int>(planes.w, 0)) *
                       static_cast<std::size_t>(std::max<int>(planes.h, 0));
    if (planes.w < 1 || planes.h < 1 || planes.w > Plane::kSide || planes.h > Plane::kSide) {
        throw std::invalid_argument("the region must be 1..152 coefficients a side");
    }
    if (planes.picture.width < 1 || planes.picture.height < 1) {
        throw std::invalid_argument("the picture must have a size");
    }
    for (std::size_t c = 0; c < 3; ++c) {
        if (planes.values[c].size() != count) {
            throw std::invalid_argument("a plane must hold w x h values");
        }
        if (planes.channels[c].levelCount < kFewestLevels ||
            planes.channels[c].levelCount > kMostLevels) {
            throw std::invalid_argument("a level count must be " + levelCountRange());
        }
    }
}

// Whether the coefficient at (x, y) of a channel's plane reaches a pixel of the picture:
// a coefficient of level k's block (i, a) rebuilds only the pixels from (i 2^k, a 2^k) on,
// so one whose block starts right of or below the compared corner rebuilds the pane's
// background alone. Only for whole levels, where each block is exactly four of the
// previous level's; otherwise every coefficient is kept.
bool reachesPicture(const RoundedPlanes& planes, int levelCount, int x, int y) {
    if (!wholeLevels(planes.w, planes.h, levelCount)) return true;
    const CoefficientPlace place = coefficientPlace(planes.w, planes.h, levelCount, x, y);
    if (place.quadrant == Quadrant::Outside) return true;
    const int across = planes.w >> place.level;
    const int down = planes.h >> place.level;
    const bool right =
        place.quadrant == Quadrant::RightHand || place.quadrant == Quadrant::Diagonal;
    const bool low = place.quadrant == Quadrant::Lower || place.quadrant == Quadrant::Diagonal;
    const int i = right ? x - across : x;
    const int a = low ? y - down : y;
    const int cornerW = std::min(planes.picture.width, Pane::kSide);
    const int cornerH = std::min(planes.picture.height, Pane::kSide);
    return (i << place.level) < cornerW && (a << place.level) < cornerH;
}

// The positions of each channel's plane a file holds, row by row.
std::array<std::vector<std::size_t>, 3> keptPositions(const RoundedPlanes& planes, bool cut) {
    std::array<std::vector<std::size_t>, 3> kept;
    for (std::size_t c = 0; c < 3; ++c) {
        for (int y = 0; y < planes.h; ++y) {
            for (int x = 0; x < planes.w; ++x) {
                if (!cut || reachesPicture(planes, planes.channels[c].levelCount, x, y)) {
                    kept[c].push_back(static_cast<std::size_t>(y) * planes.w + x);
                }
            }
        }
    }
    return kept;
}

std::size_t keptCount(const std::array<std::vector<std::size_t>, 3>& kept) {
    return kept[0].size() + kept[1].size() + kept[2].size();
}

}  // namespace

std::vector<std::uint8_t> codeCoefficientFile(const RoundedPlanes& planes) {
    checkPlanes(planes);
    // A picture smaller than the region keeps only the coefficients that rebuild its own
    // pixels (version 2), so the file is charged for the picture as the other codecs' are;
    // one that fills it keeps them all, in version 1 as before.
    const std::array<std::vector<std::size_t>, 3> kept = keptPositions(planes, true);
    const std::size_t total = keptCount(kept);
    const bool cut = total < 3 * planes.values[0].size();
    // Zigzag keeps small magnitudes in the low byte whatever their sign, so the high bytes,
    // gathered after all the low ones, are nearly all 0 and cost zstd almost nothing.
    std::vector<std::uint8_t> raw(2 * total);
    std::size_t at = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t position : kept[c]) {
            const std::int32_t v = planes.values[c][position];
            const auto z = static_cast<std::uint16_t>(v >= 0 ? 2 * v : -2 * v - 1);
            raw[at] = static_cast<std::uint8_t>(z & 0xFF);
            raw[total + at] = static_cast<std::uint8_t>(z >> 8);
            ++at;
        }
    }
    std::vector<std::uint8_t> frame(ZSTD_compressBound(raw.size()));
    // The frame keeps zstd's checksum of its content, so a damaged byte is refused on reading
    // rather than rebuilt into another picture.
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(),
                                                                       ZSTD_freeCCtx);
    if (!context) throw std::bad_alloc();
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kZstdLevel);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    const std::size_t coded =
        ZSTD_compress2(context.get(), frame.data(), frame.size(), raw.data(), raw.size());
    if (ZSTD_isError(coded)) {
        throw std::runtime_error(std::string("zstd could not code the planes: ") +
                                 ZSTD_getErrorName(coded));
    }
    frame.resize(coded);

    std::vector<std::uint8_t> file(kCoefficientFileMagic.begin(), kCoefficientFileMagic.end());
    file.push_back(cut ? kCutCoefficientFileVersion : kCoefficientFileVersion);
    putLe(file, static_cast<std::uint16_t>(planes.w), 2);
    putLe(file, static_cast<std::uint16_t>(planes.h), 2);
    putLe(file, static_cast<std::uint32_t>(planes.picture.width), 4);
    putLe(file, static_cast<std::uint32_t>(planes.picture.height), 4);
    for (const ChannelUse& use : planes.channels) {
        putLe(file, static_cast<std::uint16_t>(use.threshold), 2);
        putLe(file, static_cast<std::uint8_t>(use.levelCount), 1);
    }
    putLe(file, frame.size(), 4);
    file.insert(file.end(), frame.begin(), frame.end());
    return file;
}

RoundedPlanes readCoefficientFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kCoefficientFileMagic.size() ||
        !std::equal(kCoefficientFileMagic.begin(), kCoefficientFileMagic.end(), bytes.begin())) {
        throw CoefficientFileError("not a wavebench coefficient file (its first bytes differ)");
    }
    if (bytes.size() < kCoefficientFileMagic.size() + 1) {
        throw CoefficientFileError("cut short: the file ends before its version");
    }
    const int version = bytes[8];
    if (version != kCoefficientFileVersion && version != kCutCoefficientFileVersion) {
        throw CoefficientFileError("version " + std::to_string(version) +
                                   "; this program reads versions " +
                                   std::to_string(kCoefficientFileVersion) + " and " +
                                   std::to_string(kCutCoefficientFileVersion));
    }
    if (bytes.size() < kCoefficientFileHeader) {
        throw CoefficientFileError("cut short: the file ends inside its header (" +
                                   std::to_string(bytes.size()) + " of " +
                                   std::to_string(kCoefficientFileHeader) + " bytes)");
    }
    RoundedPlanes planes;
    const auto w = getLe(bytes, 9, 2);
    const auto h = getLe(bytes, 11, 2);
    if (w < 1 || h < 1 || w > Plane::kSide || h > Plane::kSide) {
        throw CoefficientFileError("a region of " + std::to_string(w) + " x " + std::to_string(h) +
                                   " coefficients; it must be 1..152 a side");
    }
    planes.w = static_cast<std::int16_t>(w);
    planes.h = static_cast<std::int16_t>(h);
    const auto pictureW = getLe(bytes, 13, 4);
    const auto pictureH = getLe(bytes, 17, 4);
    if (pictureW < 1 || pictureH < 1 || pictureW > 0x7FFFFFFF || pictureH > 0x7FFFFFFF) {
        throw CoefficientFileError("a picture of " + std::to_string(pictureW) + " x " +
                                   std::to_string(pictureH) + " pixels");
    }
    planes.picture = {static_cast<int>(pictureW), static_cast<int>(pictureH)};
    for (std::size_t c = 0; c < 3; ++c) {
        planes.channels[c].threshold = static_cast<std::int16_t>(getLe(bytes, 21 + 3 * c, 2));
        const auto count = static_cast<std::int16_t>(bytes[23 + 3 * c]);
        if (count < kFewestLevels || count > kMostLevels) {
            throw CoefficientFileError(std::string("a level count of ") + std::to_string(count) +
                                       " for " + std::string(channelName(kChannels[c])) +
                                       "; it must be " + levelCountRange());
        }
        planes.channels[c].levelCount = count;
    }
    const std::uint64_t frameBytes = getLe(bytes, 30, 4);
    const std::uint64_t available = bytes.size() - kCoefficientFileHeader;
    if (frameBytes > available) {
        throw CoefficientFileError("cut short: the planes need " + std::to_string(frameBytes) +
                                   " bytes, the file has " + std::to_string(available));
    }
    if (frameBytes < available) {
        throw CoefficientFileError(std::to_string(available - frameBytes) +
                                   " bytes after the planes");
    }

    const std::size_t count = static_cast<std::size_t>(w) * h;
    const std::array<std::vector<std::size_t>, 3> kept =
        keptPositions(planes, version == kCutCoefficientFileVersion);
    const std::size_t total = keptCount(kept);
    if (version == kCutCoefficientFileVersion && total == 3 * count) {
        throw CoefficientFileError(
            "version 2 for a picture that fills its region: there is nothing to cut to it");
    }
    const std::span<const std::uint8_t> frame = bytes.subspan(kCoefficientFileHeader);
    // The frame must say how much it holds, and hold exactly the planes: a frame of another
    // size is refused before any memory is given to it.
    const unsigned long long content = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (content == ZSTD_CONTENTSIZE_ERROR) {
        throw CoefficientFileError("the planes are not a zstd frame");
    }
    if (content != 2 * total) {
        throw CoefficientFileError(
            "the planes' zstd frame holds " +
            (content == ZSTD_CONTENTSIZE_UNKNOWN ? std::string("an unknown number of")
                                                 : std::to_string(content)) +
            " bytes, not the " + std::to_string(2 * total) + " of a " + std::to_string(w) + " x " +
            std::to_string(h) + " region" + (total < 3 * count ? " cut to its picture" : ""));
    }
    // zstd decodes one frame after another, skippable ones too, as a single content; only
    // the first frame is the planes, so anything after it inside the stated length is refused.
    const std::size_t frameEnd = ZSTD_findFrameCompressedSize(frame.data(), frame.size());
    if (ZSTD_isError(frameEnd)) {
        throw CoefficientFileError(std::string("the planes do not decode: zstd: ") +
                                   ZSTD_getErrorName(frameEnd));
    }
    if (frameEnd < frame.size()) {
        throw CoefficientFileError(std::to_string(frame.size() - frameEnd) +
                                   " bytes after the planes' zstd frame, inside its stated length");
    }
    // Without its checksum a damaged frame mostly decodes, to other planes.
    if ((frame[kFrameDescriptor] & kChecksumFlag) == 0) {
        throw CoefficientFileError("the planes' zstd frame has no checksum");
    }
    std::vector<std::uint8_t> raw(2 * total);
    const std::size_t got = ZSTD_decompress(raw.data(), raw.size(), frame.data(), frame.size());
    if (ZSTD_isError(got)) {
        throw CoefficientFileError(std::string("the planes do not decode: zstd: ") +
                                   ZSTD_getErrorName(got));
    }
    if (got != raw.size()) {
        throw CoefficientFileError("the planes decode to " + std::to_string(got) + " bytes, not " +
                                   std::to_string(raw.size()));
    }
    // The coefficients a cut file leaves out rebuild only the background: they come back 0.
    std::size_t at = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        auto& values = planes.values[c];
        values.assign(count, 0);
        for (std::size_t position : kept[c]) {
            const std::uint32_t z = raw[at] | (raw[total + at] << 8);
            values[position] =
                static_cast<std::int16_t>((z & 1) ? -static_cast<std::int32_t>(z >> 1) - 1
                                                  : static_cast<std::int32_t>(z >> 1));
            ++at;
        }
    }
    return planes;
}

}  // namespace wavebench
