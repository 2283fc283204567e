#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "codec/lab/wavelet_pyramid.h"

namespace wavebench::lab {

// The quantised indices of one band, row by row.
struct IndexBand {
    int level = 0;
    Orientation orientation = Orientation::Average;
    int width = 0;
    int height = 0;
    std::vector<std::int32_t> values;

    std::int32_t at(int x, int y) const {
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// One channel's bands in the pyramid's order (averages, then the levels coarse to fine).
using ChannelIndices = std::vector<IndexBand>;
// Y, Cb, Cr.
using PictureIndices = std::array<ChannelIndices, 3>;

// Indices that cannot be coded (beyond +-2^28) or data that decodes to impossible ones.
class CoderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The context coder: every index in turn, channel by channel, band by band, row by row,
// through one binary range coder (binary_coder.h), each decision with an adaptive model
// chosen by what the decoder already knows:
//
//   zero?         is the index 0; model by the band's group (the averages; the level-1,
//                 level-2 and coarser details, the diagonal ones apart), the activity
//                 around it, and whether its parent (the same place one level coarser) is
//                 not 0. Activity = 2|W| + 2|N| + |NW| + |NE| + |WW| + |NN| over the
//                 indices already coded in the band:
//                       NN
//                   NW  N  NE
//               WW  W   *
//                 in 11 classes (0, 1, 2, 3, 4-5, 6-7, 8-11, 12-17, 18-29, 30-59, 60+);
//   sign          by the band's orientation and the signs of W and N;
//   size > 1, > 2 by the band's group and the activity class;
//   size - 3      Exp-Golomb: the prefix bits by position and by low or high activity,
//                 the suffix at even odds.
// The averages are coded as the difference from a prediction (the median of W, N and
// W + N - NW; W or N alone on the first row or column), whose activity is the
// differences'. Luma and chroma have models of their own.
std::vector<std::uint8_t> encodeIndices(const PictureIndices& indices);

// Fills the values of `shape`'s bands, whose levels, orientations and sizes are the
// encoder's. Throws CoderError for data no encoder could have written.
void decodeIndices(std::span<const std::uint8_t> data, PictureIndices& shape);

}  // namespace wavebench::lab
