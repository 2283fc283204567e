// JPEG at a file size, with libjpeg alone.
#include <utility>

#include "other_codecs/codec_adapters.h"
#include "other_codecs/other_codecs.h"

namespace wavebench {

JpegWithin largestJpegWithin(const Picture& picture, std::size_t bytes) {
    adapters::checkPicture(picture);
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

}  // namespace wavebench
