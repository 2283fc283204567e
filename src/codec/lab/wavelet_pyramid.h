#pragma once

#include <vector>

#include "codec/lab/sample_plane.h"

namespace wavebench::lab {

// The lab's wavelets:
//   Block           the workbench's 2 x 2 block step: each block's average and the three
//                   crossed differences (average - bottom-left, average - top-right,
//                   average - bottom-right), in double precision and without the working-
//                   range hold, so the quantiser alone decides the loss. An odd extent is
//                   read as if its last column (row) were repeated.
//   Reversible53    the LeGall 5/3 with its floors, along the rows then down the columns.
//   Irreversible97  the CDF 9/7, likewise.
enum class Wavelet { Block, Reversible53, Irreversible97 };

// Where a band sits: the averages of the coarsest level, or a level's details that are
// high across (right-hand), high down (lower) or high both ways (diagonal).
enum class Orientation { Average, Right, Lower, Diagonal };

struct Band {
    int level = 0;  // 1 the finest; the averages carry the coarsest level's number
    Orientation orientation = Orientation::Average;
    SamplePlane values;
};

// A multi-level transform of one plane, its bands from the coarsest to the finest:
//
//   bands[0]  averages of level L
//   bands[1..3]  level L: right, lower, diagonal
//   bands[4..6]  level L-1: ...
//   ...          level 1 last
//
// For the lifting wavelets a level of extent n has ceil(n/2) low and floor(n/2) high
// samples; for the block each band of the level is ceil(n/2).
struct Pyramid {
    int width = 0;  // of the plane transformed
    int height = 0;
    int levels = 0;
    std::vector<Band> bands;
};

// The most levels a w x h plane takes: each level needs both extents of at least 2.
int maxLevels(int width, int height);

// levels above maxLevels are refused (std::invalid_argument).
Pyramid forwardWavelet(const SamplePlane& plane, Wavelet wavelet, int levels);

// `rounded` false runs the 5/3 without its floors (for the level weights). Taken by value:
// a pyramid moved in is rebuilt in its own bands' memory.
SamplePlane inverseWavelet(Pyramid pyramid, Wavelet wavelet, bool rounded = true);

// Where each band of a w x h plane at `levels` sits and its size, in the pyramid's order.
struct BandShape {
    int level;
    Orientation orientation;
    int width, height;
};
std::vector<BandShape> bandShapes(int width, int height, Wavelet wavelet, int levels);

// The sizes of every band a w x h plane gives at `levels`, values all 0.
Pyramid emptyPyramid(int width, int height, Wavelet wavelet, int levels);

}  // namespace wavebench::lab
