/*
 * Holds the parts the codec adapters share: a name and a setting range per codec, and the
 * conversion between a picture's colour words and the packed R, G, B bytes that the JPEG and WebP
 * adapters work on. On the way in, checkPicture comes before rgbBytes, which trusts the pixel
 * count; on the way back, pictureOf rebuilds the words from decoded rows. No state is kept between
 * calls.
 */
#include "other_codecs/other_codecs.h"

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

namespace adapters {

void checkPicture(const Picture& picture) {
    // The sides are tested before the product, since -2 x -3 would wrap round to match a picture
    // of 6 pixels.
    if (picture.width < 1 || picture.height < 1 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        throw OtherCodecError("no picture to code");
    }
}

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
            // Red goes in the low byte, the inverse of rgbBytes: 10, 20, 30 becomes 0x1E140A, with
            // the top byte zero.
            picture.pixels.push_back(static_cast<ColourWord>(p[0] | (p[1] << 8) | (p[2] << 16)));
        }
    }
    return picture;
}

}  // namespace adapters

}  // namespace wavebench
