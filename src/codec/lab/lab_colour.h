#pragma once

#include "codec/lab/sample_plane.h"
#include "colour/picture.h"

namespace wavebench::lab {

// Which colour transform the lab's codec codes in.
//   Workbench  the workbench's own: each colour held within 16..234, then its Y, Cb, Cr
//              levels rounded to whole numbers; rebuilt by its own inverse, which holds the
//              colours within 16..234 again. What the threshold cycle codes.
//   Full       full-range YCbCr as JPEG's JFIF (ITU-R BT.601 weights, no range limit):
//              what JPEG, JPEG 2000 and WebP code. Kept in double precision, unrounded.
// Y comes out less 128 in both, so the averages are centred on 0 like the differences.
enum class ColourTransform { Workbench, Full };

// The picture's opaque colours as Y, Cb, Cr planes of its own size.
ChannelPlanes forwardColour(const Picture& picture, ColourTransform transform);

// The picture rebuilt from the three planes (all of one size): each colour rounded to the
// nearest level, ties to even, and held within 0..255 (Workbench: within 16..234).
Picture inverseColour(const ChannelPlanes& planes, ColourTransform transform);

// How far one unit of each channel moves the red, green and blue levels in the inverse
// transform: the root mean square over the three colours of its column (Y, Cb, Cr). The
// level weights scale each channel's step by it, so a step means one size of colour error.
struct ChannelGains {
    double y, cb, cr;
};
ChannelGains inverseColourGains(ColourTransform transform);

}  // namespace wavebench::lab
