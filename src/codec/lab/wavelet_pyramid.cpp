/*
 * Splits a plane into averages and three detail bands per level, and rebuilds it from them. Each
 * level splits the averages of the level before, either by 2 x 2 blocks or by lifting rows and
 * then columns. A pyramid's band list starts with the coarsest averages, followed by right, lower
 * and diagonal for each level from coarsest to finest; forwardWavelet, inverseWavelet and
 * bandShapes all rely on that order. Sizes are halved rounding up, so the inverse recomputes each
 * level's extent from the full size.
 */
#include "codec/lab/wavelet_pyramid.h"

#include <algorithm>
#include <stdexcept>

#include "codec/lab/lifting.h"

namespace wavebench::lab {

namespace {

// The bands of one level. A 5 x 3 plane lifts into 3 x 2, 2 x 2, 3 x 1 and 2 x 1, 15 values in
// all; the block step gives four bands of 3 x 2. The member order matters, as these are filled by
// position.
struct Quadrants {
    SamplePlane average, right, lower, diagonal;
};

int lowExtent(int n) {
    return (n + 1) / 2;
}
// A block at an odd edge still yields a full set of details, so the block step rounds up. Lifting
// makes one detail per odd place, of which an odd length has one fewer than even places.
int highExtent(int n, Wavelet wavelet) {
    return wavelet == Wavelet::Block ? (n + 1) / 2 : n / 2;
}

Quadrants emptyQuadrants(int w, int h, Wavelet wavelet) {
    const int lw = lowExtent(w), lh = lowExtent(h);
    const int hw = highExtent(w, wavelet), hh = highExtent(h, wavelet);
    return {SamplePlane(lw, lh), SamplePlane(hw, lh), SamplePlane(lw, hh), SamplePlane(hw, hh)};
}

// Sends every wavelet but the 9/7 to the 5/3, so the block wavelet must be handled before this is
// called. `rounded` has no effect on the 9/7.
void forwardSplit(double* low, double* high, int n, Wavelet wavelet, bool rounded) {
    if (wavelet == Wavelet::Irreversible97) {
        forward97Split(low, high, n);
    } else {
        forward53Split(low, high, n, rounded);
    }
}

void inverseSplit(double* low, double* high, int n, Wavelet wavelet, bool rounded) {
    if (wavelet == Wavelet::Irreversible97) {
        inverse97Split(low, high, n);
    } else {
        inverse53Split(low, high, n, rounded);
    }
}

// Leaves out the rounding argument, so the 5/3 runs with its default, rounded, as the row pass in
// splitLifting does.
void forwardColumns(double* low, double* high, int width, int n, Wavelet wavelet) {
    if (wavelet == Wavelet::Irreversible97) {
        forward97Columns(low, high, width, n);
    } else {
        forward53Columns(low, high, width, n);
    }
}

void inverseColumns(double* low, double* high, int width, int n, Wavelet wavelet, bool rounded) {
    if (wavelet == Wavelet::Irreversible97) {
        inverse97Columns(low, high, width, n);
    } else {
        inverse53Columns(low, high, width, n, rounded);
    }
}

// Row y of a level after the row pass: its low half belongs to the averages (even y) or the
// lower band (odd y), its high half to the right-hand or the diagonal band. So the column
// pass runs on the averages and the lower band as one column's even and odd rows, and on
// the right-hand and the diagonal band likewise, with no plane between.
template <typename Planes>
auto rowHalves(Planes& q, int y) {
    // The pointers lead into q's own planes, so writing through them fills the bands directly.
    auto row = [](auto& band, int r) {
        return band.values.data() + static_cast<std::size_t>(r) * band.width;
    };
    const bool lowDown = y % 2 == 0;
    return std::pair{row(lowDown ? q.average : q.lower, y / 2),
                     row(lowDown ? q.right : q.diagonal, y / 2)};
}

// One level of a lifting wavelet: every row, then every column, each line's even places
// going to the low half and its odd places to the high half.
Quadrants splitLifting(const SamplePlane& in, Wavelet wavelet) {
    const int w = in.width, h = in.height;
    const int lw = lowExtent(w);
    Quadrants q = emptyQuadrants(w, h, wavelet);
    for (int y = 0; y < h; ++y) {
        const double* from = in.values.data() + static_cast<std::size_t>(y) * w;
        const auto [low, high] = rowHalves(q, y);
        // Deals the row out into its even and odd places. An odd width leaves one last sample
        // without a partner, which belongs to the low half.
        for (int x = 0; x + 1 < w; x += 2) {
            low[x / 2] = from[x];
            high[x / 2] = from[x + 1];
        }
        if (w % 2 == 1) low[lw - 1] = from[w - 1];
        forwardSplit(low, high, w, wavelet, true);
    }
    // Needs every row finished, since a column crosses them all. The averages and the lower band
    // together hold h rows of width lw; the other pair holds the remaining w - lw columns.
    forwardColumns(q.average.values.data(), q.lower.values.data(), lw, h, wavelet);
    forwardColumns(q.right.values.data(), q.diagonal.values.data(), w - lw, h, wavelet);
    return q;
}

// Takes the level's bands to lift them back in place.
SamplePlane mergeLifting(Quadrants q, int w, int h, Wavelet wavelet, bool rounded) {
    // Columns are undone before rows, the reverse of splitLifting. With the rounded 5/3 the floors
    // make the two orders differ, so swapping them would lose the exact rebuild.
    const int lw = lowExtent(w);
    inverseColumns(q.average.values.data(), q.lower.values.data(), lw, h, wavelet, rounded);
    inverseColumns(q.right.values.data(), q.diagonal.values.data(), w - lw, h, wavelet, rounded);
    SamplePlane out(w, h);
    for (int y = 0; y < h; ++y) {
        const auto [low, high] = rowHalves(q, y);
        inverseSplit(low, high, w, wavelet, rounded);
        double* to = out.values.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x + 1 < w; x += 2) {
            to[x] = low[x / 2];
            to[x + 1] = high[x / 2];
        }
        if (w % 2 == 1) to[w - 1] = low[lw - 1];
    }
    return out;
}

// One level of the block step. Its blocks:
//
//    (2i, 2j)   top-left     (2i+1, 2j)   top-right
//    (2i, 2j+1) bottom-left  (2i+1, 2j+1) bottom-right
Quadrants splitBlocks(const SamplePlane& in) {
    Quadrants q = emptyQuadrants(in.width, in.height, Wavelet::Block);
    // Repeats the last column or row where a block reaches past an odd edge: at width 5 the third
    // block reads column 4 twice.
    auto read = [&](int x, int y) {
        return in.at(std::min(x, in.width - 1), std::min(y, in.height - 1));
    };
    for (int j = 0; j < q.average.height; ++j) {
        for (int i = 0; i < q.average.width; ++i) {
            const double topLeft = read(2 * i, 2 * j), topRight = read(2 * i + 1, 2 * j);
            const double bottomLeft = read(2 * i, 2 * j + 1);
            const double bottomRight = read(2 * i + 1, 2 * j + 1);
            // Samples 10 12 over 14 20 average 14, giving right 14 - 14 = 0, lower 14 - 12 = 2 and
            // diagonal 14 - 20 = -6.
            const double average = (topRight + topLeft + bottomLeft + bottomRight) / 4;
            q.average.at(i, j) = average;
            q.right.at(i, j) = average - bottomLeft;
            q.lower.at(i, j) = average - topRight;
            q.diagonal.at(i, j) = average - bottomRight;
        }
    }
    return q;
}

SamplePlane mergeBlocks(const Quadrants& q, int w, int h) {
    SamplePlane out(w, h);
    // Drops the values of a block that fall past an odd edge; they are the repeats splitBlocks
    // read there.
    auto write = [&](int x, int y, double v) {
        if (x < w && y < h) out.at(x, y) = v;
    };
    for (int j = 0; j < q.average.height; ++j) {
        for (int i = 0; i < q.average.width; ++i) {
            const double average = q.average.at(i, j), right = q.right.at(i, j);
            const double lower = q.lower.at(i, j), diagonal = q.diagonal.at(i, j);
            // The four coefficients sum to the top-left value.
            write(2 * i, 2 * j, right + average + lower + diagonal);
            // The pairing follows splitBlocks: lower restores the top-right sample and right the
            // bottom-left. With 14, 0, 2 and -6 the block comes back as 14 + 0 + 2 - 6 = 10, 12,
            // 14 and 20.
            write(2 * i + 1, 2 * j, average - lower);
            write(2 * i, 2 * j + 1, average - right);
            write(2 * i + 1, 2 * j + 1, average - diagonal);
        }
    }
    return out;
}

// The extent of the plane each level splits: level 1 the whole, then the averages'.
std::vector<std::pair<int, int>> levelExtents(int width, int height, int levels) {
    // Worked out from the top down because halving loses the parity: averages 3 wide may come from
    // 5 or 6. For 5 x 3 and two levels the list is (5, 3), (3, 2).
    std::vector<std::pair<int, int>> extents;
    for (int level = 1; level <= levels; ++level) {
        extents.emplace_back(width, height);
        width = lowExtent(width);
        height = lowExtent(height);
    }
    return extents;
}

void requireLevels(int width, int height, int levels) {
    if (levels < 0 || levels > maxLevels(width, height)) {
        throw std::invalid_argument("too many wavelet levels for the plane's size");
    }
}

}  // namespace

// Counts halvings until either side is down to 1, so the shorter side decides. 5 x 3 goes to 3 x 2
// and then 2 x 1, which is two levels; a plane one sample high has none.
int maxLevels(int width, int height) {
    int levels = 0;
    while (width >= 2 && height >= 2) {
        width = lowExtent(width);
        height = lowExtent(height);
        ++levels;
    }
    return levels;
}

Pyramid forwardWavelet(const SamplePlane& plane, Wavelet wavelet, int levels) {
    requireLevels(plane.width, plane.height, levels);
    Pyramid pyramid{plane.width, plane.height, levels, {}};
    std::vector<Band> details;  // finest level first
    SamplePlane current;        // the averages of the level before; level 1 reads the plane
    for (int level = 1; level <= levels; ++level) {
        // Level 1 reads the caller's plane without copying it. Later levels read current, which is
        // replaced after the split has finished with it.
        const SamplePlane& in = level == 1 ? plane : current;
        Quadrants q = wavelet == Wavelet::Block ? splitBlocks(in) : splitLifting(in, wavelet);
        // Pushed in reverse of the final order, because the whole list is turned round at the end:
        // that puts the coarsest level first and right, lower, diagonal within each level.
        details.push_back({level, Orientation::Diagonal, std::move(q.diagonal)});
        details.push_back({level, Orientation::Lower, std::move(q.lower)});
        details.push_back({level, Orientation::Right, std::move(q.right)});
        current = std::move(q.average);
    }
    // With no levels the loop has not run and current is empty, so the plane itself becomes the
    // averages.
    pyramid.bands.push_back(
        {levels, Orientation::Average, levels == 0 ? plane : std::move(current)});
    pyramid.bands.insert(pyramid.bands.end(), std::make_move_iterator(details.rbegin()),
                         std::make_move_iterator(details.rend()));
    return pyramid;
}

// Takes the pyramid by value because its bands are moved out and lifted in place; a caller done
// with its pyramid can move it in. `rounded` matters to the 5/3 alone and should be true to undo
// forwardWavelet exactly.
SamplePlane inverseWavelet(Pyramid pyramid, Wavelet wavelet, bool rounded) {
    requireLevels(pyramid.width, pyramid.height, pyramid.levels);
    // This tests the number of bands; their order and sizes must be those bandShapes gives.
    if (pyramid.bands.size() != static_cast<std::size_t>(3 * pyramid.levels + 1)) {
        throw std::invalid_argument("a pyramid without all its bands");
    }
    const auto extents = levelExtents(pyramid.width, pyramid.height, pyramid.levels);
    SamplePlane current = std::move(pyramid.bands[0].values);
    for (int level = pyramid.levels; level >= 1; --level) {
        // Skips the averages and three bands for each coarser level: with three levels, level 3
        // starts at 1, level 2 at 4 and level 1 at 7.
        const std::size_t first = 1 + 3 * static_cast<std::size_t>(pyramid.levels - level);
        Quadrants q{std::move(current), std::move(pyramid.bands[first].values),
                    std::move(pyramid.bands[first + 1].values),
                    std::move(pyramid.bands[first + 2].values)};
        // The extent of the plane that this level split, which tells the merge whether the last
        // row or column has a partner.
        const auto [w, h] = extents[static_cast<std::size_t>(level - 1)];
        current = wavelet == Wavelet::Block ? mergeBlocks(q, w, h)
                                            : mergeLifting(std::move(q), w, h, wavelet, rounded);
    }
    return current;
}

// Gives the layout without transforming anything. For 5 x 3, the 5/3 and two levels it lists 2 x 1
// averages, then 1 x 1, 2 x 1, 1 x 1, then 2 x 2, 3 x 1, 2 x 1, which add up to the 15 samples.
std::vector<BandShape> bandShapes(int width, int height, Wavelet wavelet, int levels) {
    requireLevels(width, height, levels);
    const auto extents = levelExtents(width, height, levels);
    // Keeps the plane's own size when there are no levels; otherwise the last pass of the loop
    // leaves the coarsest averages' size.
    int aw = width, ah = height;
    for (const auto& [w, h] : extents) {
        aw = lowExtent(w);
        ah = lowExtent(h);
    }
    std::vector<BandShape> shapes{{levels, Orientation::Average, aw, ah}};
    // Coarsest level first, in step with the order in which forwardWavelet stores its bands.
    for (int level = levels; level >= 1; --level) {
        const auto [w, h] = extents[static_cast<std::size_t>(level - 1)];
        const int lw = lowExtent(w), lh = lowExtent(h);
        const int hw = highExtent(w, wavelet), hh = highExtent(h, wavelet);
        shapes.push_back({level, Orientation::Right, hw, lh});
        shapes.push_back({level, Orientation::Lower, lw, hh});
        shapes.push_back({level, Orientation::Diagonal, hw, hh});
    }
    return shapes;
}

// Every value starts at zero, and the bands stand where inverseWavelet looks for them, so a
// pyramid can be filled band by band and then inverted.
Pyramid emptyPyramid(int width, int height, Wavelet wavelet, int levels) {
    Pyramid pyramid{width, height, levels, {}};
    for (const BandShape& shape : bandShapes(width, height, wavelet, levels)) {
        pyramid.bands.push_back(
            {shape.level, shape.orientation, SamplePlane(shape.width, shape.height)});
    }
    return pyramid;
}

}  // namespace wavebench::lab
