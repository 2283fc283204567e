#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "colour/picture.h"

namespace wavebench {

// The everyday codecs the workbench's coefficients are set against on one rate-distortion
// plot, each through Debian's own library: libjpeg-turbo, OpenJPEG (libopenjp2), libwebp.
// Only the Qt-free core's Picture goes in and out; no file is written.
enum class OtherCodec { Jpeg, Jpeg2000, Webp };

// "jpeg", "jpeg2000", "webp".
std::string_view otherCodecName(OtherCodec codec);

// What the setting of each codec means, and its range:
//   jpeg      quality 1..100 (libjpeg's scale; 4:2:0 chroma, optimised Huffman tables)
//   jpeg2000  compression ratio against 24 bits per pixel, >= 1 (a J2K codestream,
//             9/7 wavelet with the colour transform; 24 is 1 bit per colour pixel)
//   webp      quality 0..100 (lossy, libwebp's default method)
struct OtherCodecRange {
    int low;
    int high;
};
OtherCodecRange otherCodecRange(OtherCodec codec);

// A library's refusal, or a setting out of range.
class OtherCodecError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CodedPicture {
    std::vector<std::uint8_t> file;  // the whole file, headers included
    Picture decoded;                 // the same size as the picture coded
};

// Codes an opaque picture (its words' 0x00BBGGRR levels) at the setting in memory, then
// decodes the bytes. Throws OtherCodecError, or LibJpegMissing for JPEG when libjpeg cannot
// be opened.
CodedPicture codeAndDecode(OtherCodec codec, const Picture& picture, int setting);

// JPEG at a file size: the largest quality whose file is not larger than `bytes`, the
// qualities tried from 100 down (a higher quality can give a smaller file, so halving the
// range could miss the largest), then that file decoded. When even quality 1 is larger,
// fits is false and the file is quality 1's. Throws OtherCodecError as codeAndDecode.
struct JpegWithin {
    int quality = 0;
    bool fits = false;
    CodedPicture coded;
};
JpegWithin largestJpegWithin(const Picture& picture, std::size_t bytes);

}  // namespace wavebench
