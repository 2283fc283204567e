// Every codec behind one call: the one file that needs all three libraries, so a program
// that codes only JPEG (the window's comparison) does not link OpenJPEG and libwebp.
#include <string>

#include "other_codecs/codec_adapters.h"
#include "other_codecs/other_codecs.h"

namespace wavebench {

// Codes the picture and decodes that same file again, so the decoded picture carries the loss of a
// real file. What the setting means depends on the codec: a quality for JPEG and WebP, a
// compression ratio for JPEG 2000.
CodedPicture codeAndDecode(OtherCodec codec, const Picture& picture, int setting) {
    // Both ends of the range are allowed. The check comes first, so a bad setting costs no
    // conversion.
    const OtherCodecRange range = otherCodecRange(codec);
    if (setting < range.low || setting > range.high) {
        throw OtherCodecError(std::string(otherCodecName(codec)) + " setting " +
                              std::to_string(setting) + " is outside " + std::to_string(range.low) +
                              ".." + std::to_string(range.high));
    }
    // Must come before rgbBytes: a picture with fewer pixels than its width and height promise is
    // refused before its bytes are laid out.
    adapters::checkPicture(picture);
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
    // Comparing the result with the source pixel by pixel makes sense only at equal size, so a
    // different one is an error.
    if (coded.decoded.width != picture.width || coded.decoded.height != picture.height) {
        throw OtherCodecError(
            std::string(otherCodecName(codec)) + " decoded a picture of " +
            std::to_string(coded.decoded.width) + " x " + std::to_string(coded.decoded.height) +
            ", not " + std::to_string(picture.width) + " x " + std::to_string(picture.height));
    }
    return coded;
}

}  // namespace wavebench
