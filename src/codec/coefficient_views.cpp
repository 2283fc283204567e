/*
 * Turns a wavelet coefficient plane into grey panes and tests whether a pane still holds the
 * plane's rounded values. Both views ask coefficientPlace for the level and quadrant of each
 * position and choose a grey from that. magnitudeView walks the region twice, since a value can be
 * scaled only once the range of its quadrant is known; keptDroppedView needs one walk, as its grey
 * depends on that position alone.
 */
#include "codec/coefficient_views.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "codec/codec_limits.h"
#include "codec/coefficient_layout.h"
#include "colour/rounding.h"

namespace wavebench {

namespace {

// The value range of one quadrant of one level; a detail quadrant's range starts at 0.
struct Range {
    bool seen = false;
    double low = 0.0;
    double high = 0.0;
};

double magnitude(const CoefficientPlace& place, float value) {
    return place.quadrant == Quadrant::Averages ? value : std::fabs(value);
}

std::int32_t stretched(double value, const Range& range) {
    // A range without extent is settled here, before it could divide by 0. Otherwise, for a range
    // of 50 to 250, the value 100 gives 255 * 50 / 200 = 63.75, which rounds to 64.
    if (range.high <= range.low) return range.high > 0.0 ? 255 : 0;
    return round32(255.0 * (value - range.low) / (range.high - range.low));
}

}  // namespace

Pane magnitudeView(const Plane& wave, int w, int h, int levelCount) {
    // By level (up to the largest count a plane takes) and quadrant.
    std::array<std::array<Range, 4>, kMaxLevelCount + 1> ranges{};
    const auto rangeOf = [&ranges](const CoefficientPlace& place) -> Range& {
        return ranges[static_cast<std::size_t>(place.level)]
                     [static_cast<std::size_t>(place.quadrant)];
    };
    // The cap keeps the level within the table, and both walks must use this same count or they
    // would look up different ranges.
    const int levels = std::min(levelCount, kMaxLevelCount);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const CoefficientPlace place = coefficientPlace(w, h, levels, x, y);
            if (place.quadrant == Quadrant::Outside) continue;
            const double v = magnitude(place, wave.at(x, y));
            Range& range = rangeOf(place);
            if (!range.seen) {
                // Averages can be negative or lie far above 0, so their low end starts at the
                // first value met instead of at 0.
                range = {true, place.isDetail() ? 0.0 : v, v};
            } else {
                range.low = std::min(range.low, v);
                range.high = std::max(range.high, v);
            }
        }
    }
    Pane view(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const CoefficientPlace place = coefficientPlace(w, h, levels, x, y);
            std::int32_t level = 0;
            if (place.quadrant != Quadrant::Outside) {
                level = stretched(magnitude(place, wave.at(x, y)), rangeOf(place));
            }
            view.pset(x, y, greyWord(level));
        }
    }
    return view;
}

Pane keptDroppedView(const Plane& wave, const Plane& before, int w, int h, int levelCount) {
    Pane view(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const CoefficientPlace place = coefficientPlace(w, h, levelCount, x, y);
            std::int32_t level = 0;
            if (place.quadrant == Quadrant::Averages) {
                level = kAveragesLevel;
            } else if (place.isDetail()) {
                if (wave.at(x, y) != 0.0f) {
                    level = kKeptLevel;
                } else {
                    level = before.at(x, y) == 0.0f ? kZeroBeforeLevel : kDroppedLevel;
                }
            }
            view.pset(x, y, greyWord(level));
        }
    }
    return view;
}

bool showsCoefficients(const Pane& pane, const Plane& wave, int w, int h) {
    // The sizes are settled before any read, so the loops below stay inside both the pane and the
    // plane.
    if (pane.width() != w || pane.height() != h || w > Plane::kSide || h > Plane::kSide) {
        return false;
    }
    for (int y = 0; y < h; ++y) {
        const auto words = pane.row(y);
        for (int x = 0; x < w; ++x) {
            if (words[x] != round32(wave.at(x, y))) return false;
        }
    }
    return true;
}

}  // namespace wavebench
