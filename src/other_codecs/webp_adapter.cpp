// WebP through libwebp's one-call lossy encoder and decoder.
#include <webp/decode.h>
#include <webp/encode.h>

#include <memory>

#include "other_codecs/codec_adapters.h"
#include "other_codecs/other_codecs.h"

namespace wavebench::adapters {

std::vector<std::uint8_t> webpCode(const std::vector<std::uint8_t>& rgb, int w, int h,
                                   int quality) {
    std::uint8_t* out = nullptr;
    const std::size_t size =
        WebPEncodeRGB(rgb.data(), w, h, 3 * w, static_cast<float>(quality), &out);
    // Owned before the size is tested, so libwebp's buffer goes back through WebPFree on the throw
    // as well as after the copy.
    const std::unique_ptr<std::uint8_t, decltype(&WebPFree)> owned(out, WebPFree);
    // The encoder reports failure only by returning a size of 0.
    if (size == 0) throw OtherCodecError("libwebp could not code the picture");
    return std::vector<std::uint8_t>(out, out + size);
}

Picture webpDecode(std::span<const std::uint8_t> file) {
    int w = 0;
    int h = 0;
    std::uint8_t* pixels = WebPDecodeRGB(file.data(), file.size(), &w, &h);
    const std::unique_ptr<std::uint8_t, decltype(&WebPFree)> owned(pixels, WebPFree);
    if (!pixels) throw OtherCodecError("libwebp could not decode the file");
    // Decoded rows are packed, so the stride is 3 * w; pictureOf copies the pixels before the
    // buffer is freed on return.
    return pictureOf(pixels, w, h, static_cast<std::size_t>(w) * 3);
}

}  // namespace wavebench::adapters
