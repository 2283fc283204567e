#pragma once

#include "codec/lab/sample_plane.h"

namespace wavebench::lab {

// 4:2:0 chroma: one chroma sample for every 2 x 2 block of pixels.
//
// Subsampling: the sample of block (i, j) is the mean of the pixels (2i, 2j), (2i+1, 2j),
// (2i, 2j+1), (2i+1, 2j+1), so it sits at the block's centre. An odd width or height has
// a last block one pixel wide or high: the plane is read as if its last column (row) were
// repeated, so that block's mean is over the pixels it has. The plane is
// ceil(w / 2) x ceil(h / 2).
SamplePlane subsample420(const SamplePlane& full);

// Upsampling back to w x h, separable and linear, first along the rows then down the
// columns. Output pixel 2i lies a quarter of a sample before chroma sample i, pixel 2i+1 a
// quarter after it:
//
//    pixel   2i-1   2i   2i+1  2i+2
//    chroma    i-1 |    i     |  i+1
//    out(2i)   = 3/4 c(i) + 1/4 c(i-1)
//    out(2i+1) = 3/4 c(i) + 1/4 c(i+1)
//
// A neighbour beyond either end is the end sample itself (c(-1) = c(0), c(n) = c(n-1)).
SamplePlane upsample420(const SamplePlane& half, int width, int height);

// ceil(extent / 2): the chroma extent of a picture extent.
int halfExtent(int extent);

}  // namespace wavebench::lab
