#include "codec/lab/wavelet_pyramid.h"

#include <algorithm>
#include <stdexcept>

#include "codec/lab/lifting.h"

namespace wavebench::lab {

namespace {

struct Quadrants {
    SamplePlane average, right, lower, diagonal;
};

int lowExtent(int n) {
    return (n + 1) / 2;
}
int highExtent(int n, Wavelet wavelet) {
    return wavelet == Wavelet::Block ? (n + 1) / 2 : n / 2;
}

Quadrants emptyQuadrants(int w, int h, Wavelet wavelet) {
    const int lw = lowExtent(w), lh = lowExtent(h);
    const int hw = highExtent(w, wavelet), hh = highExtent(h, wavelet);
    return {SamplePlane(lw, lh), SamplePlane(hw, lh), SamplePlane(lw, hh), SamplePlane(hw, hh)};
}

void forwardLine(std::vector<double>& line, Wavelet wavelet, bool rounded) {
    if (wavelet == Wavelet::Irreversible97) {
        forward97(line);
    } else {
        forward53(line, rounded);
    }
}

void inverseLine(std::vector<double>& line, Wavelet wavelet, bool rounded) {
    if (wavelet == Wavelet::Irreversible97) {
        inverse97(line);
    } else {
        inverse53(line, rounded);
    }
}

void forwardColumns(SamplePlane& plane, Wavelet wavelet) {
    if (wavelet == Wavelet::Irreversible97) {
        forward97Columns(plane.values.data(), plane.width, plane.height);
    } else {
        forward53Columns(plane.values.data(), plane.width, plane.height);
    }
}

void inverseColumns(SamplePlane& plane, Wavelet wavelet, bool rounded) {
    if (wavelet == Wavelet::Irreversible97) {
        inverse97Columns(plane.values.data(), plane.width, plane.height);
    } else {
        inverse53Columns(plane.values.data(), plane.width, plane.height, rounded);
    }
}

// Row y of a level's plane after both passes: its low columns belong to the averages (even
// y) or the lower band (odd y), its high columns to the right-hand or diagonal band.
template <typename Planes>
auto rowBands(Planes& q, int y) {
    auto row = [](auto& band, int r) {
        return band.values.data() + static_cast<std::size_t>(r) * band.width;
    };
    const bool lowDown = y % 2 == 0;
    return std::pair{row(lowDown ? q.average : q.lower, y / 2),
                     row(lowDown ? q.right : q.diagonal, y / 2)};
}

// One level of a lifting wavelet: every row, then every column (on whole rows at once),
// each line's even places going to the low half and its odd places to the high half.
Quadrants splitLifting(const SamplePlane& in, Wavelet wavelet) {
    const int w = in.width, h = in.height;
    const int lw = lowExtent(w);
    SamplePlane rows(w, h);  // low columns 0..lw-1, high after them
    std::vector<double> line;
    for (int y = 0; y < h; ++y) {
        line.assign(in.values.begin() + static_cast<std::ptrdiff_t>(y) * w,
                    in.values.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
        forwardLine(line, wavelet, true);
        double* out = rows.values.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) out[x % 2 == 0 ? x / 2 : lw + x / 2] = line[x];
    }
    forwardColumns(rows, wavelet);
    Quadrants q = emptyQuadrants(w, h, wavelet);
    for (int y = 0; y < h; ++y) {
        const double* from = rows.values.data() + static_cast<std::size_t>(y) * w;
        const auto [low, high] = rowBands(q, y);
        std::copy(from, from + lw, low);
        std::copy(from + lw, from + w, high);
    }
    return q;
}

SamplePlane mergeLifting(const Quadrants& q, int w, int h, Wavelet wavelet, bool rounded) {
    const int lw = lowExtent(w);
    SamplePlane rows(w, h);
    for (int y = 0; y < h; ++y) {
        double* to = rows.values.data() + static_cast<std::size_t>(y) * w;
        const auto [low, high] = rowBands(q, y);
        std::copy(low, low + lw, to);
        std::copy(high, high + (w - lw), to + lw);
    }
    inverseColumns(rows, wavelet, rounded);
    SamplePlane out(w, h);
    std::vector<double> line(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const double* from = rows.values.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) line[x] = from[x % 2 == 0 ? x / 2 : lw + x / 2];
        inverseLine(line, wavelet, rounded);
        std::copy(line.begin(), line.end(),
                  out.values.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return out;
}

// One level of the block step. Its blocks:
//
//    (2i, 2j)   top-left     (2i+1, 2j)   top-right
//    (2i, 2j+1) bottom-left  (2i+1, 2j+1) bottom-right
Quadrants splitBlocks(const SamplePlane& in) {
    Quadrants q = emptyQuadrants(in.width, in.height, Wavelet::Block);
    auto read = [&](int x, int y) {
        return in.at(std::min(x, in.width - 1), std::min(y, in.height - 1));
    };
    for (int j = 0; j < q.average.height; ++j) {
        for (int i = 0; i < q.average.width; ++i) {
            const double topLeft = read(2 * i, 2 * j), topRight = read(2 * i + 1, 2 * j);
            const double bottomLeft = read(2 * i, 2 * j + 1);
            const double bottomRight = read(2 * i + 1, 2 * j + 1);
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
    auto write = [&](int x, int y, double v) {
        if (x < w && y < h) out.at(x, y) = v;
    };
    for (int j = 0; j < q.average.height; ++j) {
        for (int i = 0; i < q.average.width; ++i) {
            const double average = q.average.at(i, j), right = q.right.at(i, j);
            const double lower = q.lower.at(i, j), diagonal = q.diagonal.at(i, j);
            // The four coefficients sum to the top-left value.
            write(2 * i, 2 * j, right + average + lower + diagonal);
            write(2 * i + 1, 2 * j, average - lower);
            write(2 * i, 2 * j + 1, average - right);
            write(2 * i + 1, 2 * j + 1, average - diagonal);
        }
    }
    return out;
}

// The extent of the plane each level splits: level 1 the whole, then the averages'.
std::vector<std::pair<int, int>> levelExtents(int width, int height, int levels) {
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
    SamplePlane current = plane;
    for (int level = 1; level <= levels; ++level) {
        Quadrants q =
            wavelet == Wavelet::Block ? splitBlocks(current) : splitLifting(current, wavelet);
        details.push_back({level, Orientation::Diagonal, std::move(q.diagonal)});
        details.push_back({level, Orientation::Lower, std::move(q.lower)});
        details.push_back({level, Orientation::Right, std::move(q.right)});
        current = std::move(q.average);
    }
    pyramid.bands.push_back({levels, Orientation::Average, std::move(current)});
    pyramid.bands.insert(pyramid.bands.end(), std::make_move_iterator(details.rbegin()),
                         std::make_move_iterator(details.rend()));
    return pyramid;
}

SamplePlane inverseWavelet(const Pyramid& pyramid, Wavelet wavelet, bool rounded) {
    requireLevels(pyramid.width, pyramid.height, pyramid.levels);
    if (pyramid.bands.size() != static_cast<std::size_t>(3 * pyramid.levels + 1)) {
        throw std::invalid_argument("a pyramid without all its bands");
    }
    const auto extents = levelExtents(pyramid.width, pyramid.height, pyramid.levels);
    SamplePlane current = pyramid.bands[0].values;
    for (int level = pyramid.levels; level >= 1; --level) {
        const std::size_t first = 1 + 3 * static_cast<std::size_t>(pyramid.levels - level);
        const Quadrants q{current, pyramid.bands[first].values, pyramid.bands[first + 1].values,
                          pyramid.bands[first + 2].values};
        const auto [w, h] = extents[static_cast<std::size_t>(level - 1)];
        current = wavelet == Wavelet::Block ? mergeBlocks(q, w, h)
                                            : mergeLifting(q, w, h, wavelet, rounded);
    }
    return current;
}

Pyramid emptyPyramid(int width, int height, Wavelet wavelet, int levels) {
    requireLevels(width, height, levels);
    Pyramid pyramid{width, height, levels, {}};
    const auto extents = levelExtents(width, height, levels);
    int aw = width, ah = height;
    for (const auto& [w, h] : extents) {
        aw = lowExtent(w);
        ah = lowExtent(h);
    }
    pyramid.bands.push_back({levels, Orientation::Average, SamplePlane(aw, ah)});
    for (int level = levels; level >= 1; --level) {
        const Quadrants q =
            emptyQuadrants(extents[static_cast<std::size_t>(level - 1)].first,
                           extents[static_cast<std::size_t>(level - 1)].second, wavelet);
        pyramid.bands.push_back({level, Orientation::Right, q.right});
        pyramid.bands.push_back({level, Orientation::Lower, q.lower});
        pyramid.bands.push_back({level, Orientation::Diagonal, q.diagonal});
    }
    return pyramid;
}

}  // namespace wavebench::lab
