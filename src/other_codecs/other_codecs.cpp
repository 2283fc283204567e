#include "other_codecs/other_codecs.h"

#include <string>
#include <utility>

#include "other_codecs/codec_adapters.h"

namespace wavebench {

std::string_view otherCodecName(OtherCodec codec) {
    switch (codec) {
        case OtherCodec::Jpeg:
            return "jpeg";
        case OtherCodec::Jpeg2000:
            return "jpeg2000";
        case OtherCodec::Webp:
            return "webp";
    }
    return "";
}

OtherCodecRange otherCodecRange(OtherCodec codec) {
    switch (codec) {
        case OtherCodec::Jpeg:
            return {1, 100};
        case OtherCodec::Jpeg2000:
            return {1, 10000};
        case OtherCodec::Webp:
            return {0, 100};
    }
    return {0, 0};
}

namespace {

void checkPicture(const Picture& picture) {
    if (picture.width < 1 || picture.height < 1 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        throw OtherCodecError("no picture to code");
    }
}

}  // namespace

CodedPicture codeAndDecode(OtherCodec codec, const Picture& picture, int setting) {
    const OtherCodecRange range = otherCodecRange(codec);
    if (setting < range.low || setting > range.high) {
        throw OtherCodecError(std::string(otherCodecName(codec)) + " setting " +
                              std::to_string(setting) + " is outside " + std::to_string(range.low) +
                              ".." + std::to_string(range.high));
    }
    checkPicture(picture);
    const std::vector<std::uint8_t> rgb = adapters::rgbBytes(picture);
    CodedPicture coded;
    switch (codec) {
        case OtherCodec::Jpeg:
            coded.file = adapters::jpegCode(rgb, picture.width, picture.height, setting);
            coded.decoded = adapters::jpegDecode(coded.file);
            break;
        case OtherCodec::Jpeg2000:
            coded.file = adapters::jpeg2000Code(rgb, picture.width, picture.height, setting);
            coded.decoded = adapters::jpeg2000Decode(coded.file);
            break;
        case OtherCodec::Webp:
            coded.file = adapters::webpCode(rgb, picture.width, picture.height, setting);
            coded.decoded = adapters::webpDecode(coded.file);
            break;
    }
    if (coded.decoded.width != picture.width || coded.decoded.height != picture.height) {
        throw OtherCodecError(
            std::string(otherCodecName(codec)) + " decoded a picture of " +
            std::to_string(coded.decoded.width) + " x " + std::to_string(coded.decoded.height) +
            ", not " + std::to_string(picture.width) + " x " + std::to_string(picture.height));
    }
    return coded;
}

JpegWithin largestJpegWithin(const Picture& picture, std::size_t bytes) {
    checkPicture(picture);
    const std::vector<std::uint8_t> rgb = adapters::rgbBytes(picture);
    const OtherCodecRange range = otherCodecRange(OtherCodec::Jpeg);
    JpegWithin found;
    // Only the sizes are wanted on the way down; the one file kept is decoded once.
    for (int quality = range.high; quality >= range.low; --quality) {
        std::vector<std::uint8_t> file =
            adapters::jpegCode(rgb, picture.width, picture.height, quality);
        if (file.size() <= bytes || quality == range.low) {
            found.quality = quality;
            found.fits = file.size() <= bytes;
            found.coded.file = std::move(file);
            break;
        }
    }
    found.coded.decoded = adapters::jpegDecode(found.coded.file);
    if (found.coded.decoded.width != picture.width ||
        found.coded.decoded.height != picture.height) {
        throw OtherCodecError("jpeg decoded a picture of another size");
    }
    return found;
}

namespace adapters {

std::vector<std::uint8_t> rgbBytes(const Picture& picture) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(3 * picture.pixels.size());
    for (ColourWord word : picture.pixels) {
        rgb.push_back(static_cast<std::uint8_t>(word & 0xFF));
        rgb.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
        rgb.push_back(static_cast<std::uint8_t>((word >> 16) & 0xFF));
    }
    return rgb;
}

Picture pictureOf(const std::uint8_t* rgb, int width, int height, std::size_t stride) {
    Picture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = rgb + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 3) {
            picture.pixels.push_back(static_cast<ColourWord>(p[0] | (p[1] << 8) | (p[2] << 16)));
        }
    }
    return picture;
}

}  // namespace adapters

}  // namespace wavebench
