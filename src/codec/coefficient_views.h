#pragma once

#include "codec/plane.h"
#include "colour/pane.h"

namespace wavebench {

// Ways of drawing a coefficient plane other than its colour words, each as a pane of grey
// words the display rule shows as they are. Most detail coefficients are a few levels
// from 0, so as colour words nearly all of a coefficient pane looks black; these make
// the small ones, and what the threshold took, visible. Each takes the w x h region of a
// plane transformed with levelCount levels (coefficient_layout.h) and gives a w x h pane.

// |value| stretched per quadrant of each level, so that the largest size in each detail
// quadrant shows white (a quadrant of zeros stays black) and the averages run from black
// at their lowest to white at their highest (all white when all are equal and above 0).
// Positions outside every level show black.
Pane magnitudeView(const Plane& wave, int w, int h, int levelCount);

// Kept detail light, detail the threshold dropped dark, detail that was 0 before the
// threshold darker grey, the averages mid grey, positions outside every level black.
// `before` is the same transform at threshold 0 (threshold_effect.h): a detail was dropped
// where it is 0 in `wave` and not in `before`.
inline constexpr int kKeptLevel = 224;
inline constexpr int kDroppedLevel = 40;
inline constexpr int kZeroBeforeLevel = 88;
inline constexpr int kAveragesLevel = 128;
Pane keptDroppedView(const Plane& wave, const Plane& before, int w, int h, int levelCount);

// Whether a pane shows the plane's coefficients as the transform painted them (each word
// round32 of its coefficient over the w x h region); not so before a transform, after
// a clearing, or for a pane of another size.
bool showsCoefficients(const Pane& pane, const Plane& wave, int w, int h);

}  // namespace wavebench
