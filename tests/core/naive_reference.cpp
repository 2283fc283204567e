/*
 * Turns a raster of packed colour words into wavelet planes and back into colours, keeping each
 * intermediate result in one Result. Both entry points run split, analyse, transform and restore
 * in that order, because each stage reads fields that an earlier one filled. The way back starts
 * from the planes in waves alone, so changing them between transform and restore changes the
 * rebuilt colours and nothing before them. Between stages a level travels as a packed word and is
 * divided back out before use. Rounding to whole numbers goes through nearestEven everywhere.
 */
#include "naive_reference.h"

#include <cmath>

namespace wavebench::reference {

namespace {

// Nearest integer, a value exactly halfway going to the even neighbour; built from floor
// rather than the rounding mode, so it does not share the core's way of rounding.
long long nearestEven(double v) {
    // Floor goes towards minus infinity, so the fraction is never negative and one test serves
    // both signs: 2.5 stays 2, 3.5 becomes 4, and -2.5 has floor -3, which is odd, so it becomes
    // -2.
    const double below = std::floor(v);
    const double fraction = v - below;
    long long n = static_cast<long long>(below);
    if (fraction > 0.5 || (fraction == 0.5 && n % 2 != 0)) ++n;
    return n;
}

std::int32_t round32(double v) {
    return static_cast<std::int32_t>(nearestEven(v));
}
std::int16_t round16(double v) {
    return static_cast<std::int16_t>(nearestEven(v));
}

float& at(Grid& g, int x, int y) {
    return g[x + kPlaneSide * y];
}
float at(const Grid& g, int x, int y) {
    return g[x + kPlaneSide * y];
}
std::int32_t& px(Raster& r, int x, int y) {
    return r[y * kSide + x];
}
std::int32_t px(const Raster& r, int x, int y) {
    return r[y * kSide + x];
}

Grid newGrid() {
    return Grid(kPlaneSide * kPlaneSide, 0.0f);
}
Raster newRaster() {
    return Raster(kSide * kSide, 0);
}

// Red is the lowest byte, then green, then blue. Subtracting the lower part first makes each
// division exact, so round32 has nothing to round here. Each level is limited to 16..234 and
// stored in its own byte position: 0x00FFFFFF gives 234, 234 * 256 and 234 * 65536.
void split(const Raster& source, Result& out) {
    out.red = newRaster();
    out.green = newRaster();
    out.blue = newRaster();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::int32_t p = px(source, x, y);
            std::int32_t levels[3] = {
                p % 256,
                round32(((p % 65536) - (p % 256)) / 256.0),
                round32((p - (p % 65536)) / 65536.0),
            };
            for (std::int32_t& level : levels) {
                if (level < 16) level = 16;
                if (level > 234) level = 234;
            }
            px(out.red, x, y) = levels[0];
            px(out.green, x, y) = levels[1] * 256;
            px(out.blue, x, y) = levels[2] * 65536;
        }
    }
}

// Multiplying by 65793 = 1 + 256 + 65536 repeats a level of 0..255 in all three colour bytes. The
// limit keeps the product within 32 bits: 32640 * 65793 = 2147483520 still fits, one level more
// would not.
std::int32_t greyOfLevel(std::int32_t level) {
    if (level > 32640) level = 32640;
    if (level < -32640) level = -32640;
    return level * 65793;
}

void analyse(Result& out) {
    out.cr = newRaster();
    out.y = newRaster();
    out.cb = newRaster();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::int32_t r = px(out.red, x, y);
            const std::int32_t g = round32(px(out.green, x, y) / 256.0);
            const std::int32_t b = round32(px(out.blue, x, y) / 256.0 / 256.0);
            // The weights of Cr and of Cb add up to 0 and those of Y to 1, so a grey pixel gives
            // 128, its own level and 128. All are multiples of 1/256, so the sums are exact and
            // ties really occur. Cr and Cb are not limited to 234 here: red 234 with green and
            // blue 16 gives a Cr of 240.
            const double cr = 0.51171875 * r - 0.4296875 * g - 0.08203125 * b + 128;
            const double yl = 0.5859375 * g + 0.30078125 * r + 0.11328125 * b;
            const double cb = -0.171875 * r - 0.33984375 * g + 0.51171875 * b + 128;
            px(out.cr, x, y) = greyOfLevel(round32(cr));
            px(out.y, x, y) = greyOfLevel(round32(yl));
            px(out.cb, x, y) = greyOfLevel(round32(cb));
        }
    }
}

// One analysis step on w x h blocks of 2 x 2. The top-left sample needs no difference of its own,
// since it equals the average plus the other three differences. Source and target must be separate
// grids, because the results land on samples that later blocks still read.
void tolet(const Grid& source, Grid& target, int w, int h, int threshold) {
    for (int i = 0; i < w; ++i) {
        for (int a = 0; a < h; ++a) {
            const float tl = at(source, 2 * i, 2 * a);
            const float tr = at(source, 2 * i + 1, 2 * a);
            const float bl = at(source, 2 * i, 2 * a + 1);
            const float br = at(source, 2 * i + 1, 2 * a + 1);
            const double sum = static_cast<double>(tr) + static_cast<double>(tl) +
                               static_cast<double>(bl) + static_cast<double>(br);
            const float average = static_cast<float>(sum / 4.0);
            float toBl = static_cast<float>(static_cast<double>(average) - bl);
            float toTr = static_cast<float>(static_cast<double>(average) - tr);
            float toBr = static_cast<float>(static_cast<double>(average) - br);
            const float limit = static_cast<float>(threshold);
            // Strictly below: a difference equal to the threshold stays, and a threshold of 0 or
            // less drops nothing. The average is never dropped.
            if (std::fabs(toBl) < limit) toBl = 0;
            if (std::fabs(toTr) < limit) toTr = 0;
            if (std::fabs(toBr) < limit) toBr = 0;
            at(target, i, a) = average;
            at(target, w + i, a) = toBl;
            at(target, i, h + a) = toTr;
            at(target, w + i, h + a) = toBr;
        }
    }
}

float limited(float v) {
    if (v < 16.0f) v = 16.0f;
    if (v > 234.0f) v = 234.0f;
    return v;
}

// Inverse of tolet. The right-hand quarter holds the bottom-left difference and the lower quarter
// the top-right one, hence the crossed subtractions. Average 50 with right -10, lower 10 and
// diagonal -30 gives 20 and 40 above, 60 and 80 below.
void unlet(const Grid& source, Grid& target, int w, int h) {
    for (int i = 0; i < w; ++i) {
        for (int a = 0; a < h; ++a) {
            const float average = at(source, i, a);
            const float right = at(source, w + i, a);
            const float lower = at(source, i, h + a);
            const float diagonal = at(source, w + i, h + a);
            const double tl = static_cast<double>(right) + static_cast<double>(average) +
                              static_cast<double>(lower) + static_cast<double>(diagonal);
            at(target, 2 * i, 2 * a) = limited(static_cast<float>(tl));
            at(target, 2 * i + 1, 2 * a) =
                limited(static_cast<float>(static_cast<double>(average) - lower));
            at(target, 2 * i, 2 * a + 1) =
                limited(static_cast<float>(static_cast<double>(average) - right));
            at(target, 2 * i + 1, 2 * a + 1) =
                limited(static_cast<float>(static_cast<double>(average) - diagonal));
        }
    }
}

void toManyWave(const Grid& samples, Grid& coefficients, int w, int h, int threshold,
                int levelCount) {
    Grid work = newGrid();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) at(work, x, y) = at(samples, x, y);
    }
    for (int i = 1; i <= levelCount; ++i) {
        const int s = round16(std::pow(2.0, i));
        const int blocksDown = round16(static_cast<double>(h) / s);
        const int blocksAcross = round16(static_cast<double>(w) / s);
        tolet(work, coefficients, blocksAcross, blocksDown, threshold);
        // The next level reads its averages from the corner of work. Differences from earlier
        // levels stay in coefficients wherever the smaller level does not write.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) at(work, x, y) = at(coefficients, x, y);
        }
    }
}

void unManyWave(const Grid& coefficients, Grid& samples, int w, int h, int levelCount) {
    Grid work = newGrid();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) at(work, x, y) = at(coefficients, x, y);
    }
    // Coarsest level first, since each level rebuilds the averages that the next finer one needs.
    for (int s = levelCount; s >= 1; --s) {
        const int p = round16(std::pow(2.0, s));
        const int blocksDown = round16(static_cast<double>(h) / p);
        const int blocksAcross = round16(static_cast<double>(w) / p);
        unlet(work, samples, blocksAcross, blocksDown);
        // Only the rebuilt corner goes back, so the finer differences around it survive in work.
        // For h = 128 and s = 4, 8 blocks rebuild rows 0..15, and 128 / 8 - 1 = 15.
        const int rowLast = round16(static_cast<double>(h) / (static_cast<double>(p) / 2) - 1);
        for (int y = 0; y <= rowLast; ++y) {
            const int columnLast =
                round16(static_cast<double>(w) / (static_cast<double>(p) / 2) - 1);
            for (int x = 0; x <= columnLast; ++x) at(work, x, y) = at(samples, x, y);
        }
    }
}

void transform(const Settings& settings, Result& out) {
    const Raster* components[3] = {&out.cr, &out.y, &out.cb};
    Grid work = newGrid();
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                at(work, x, y) = static_cast<float>(px(*components[c], x, y) / 65793.0);
            }
        }
        out.waves[c] = newGrid();
        toManyWave(work, out.waves[c], kSide, kSide, settings.thresholds[c], settings.counts[c]);
        out.coefficientPanes[c] = newRaster();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                px(out.coefficientPanes[c], x, y) = round32(at(out.waves[c], x, y));
            }
        }
    }
}

void restore(const Settings& settings, Result& out) {
    Raster* components[3] = {&out.restoredCr, &out.restoredY, &out.restoredCb};
    Grid work = newGrid();
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) at(work, x, y) = 0.0f;
        }
        unManyWave(out.waves[c], work, kSide, kSide, settings.counts[c]);
        *components[c] = newRaster();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                std::int32_t level = round32(at(work, x, y));
                // After at least one level, unlet has already kept the values within 16..234; this
                // lifts the zeros left when no level ran.
                if (level < 16) level = 16;
                px(*components[c], x, y) = level * 65793;
            }
        }
    }

    out.rebuiltRed = newRaster();
    out.rebuiltGreen = newRaster();
    out.rebuiltBlue = newRaster();
    out.composite = newRaster();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::int32_t yl = round32(px(out.restoredY, x, y) / 65793.0);
            const std::int32_t cb = round32(px(out.restoredCb, x, y) / 65793.0);
            const std::int32_t cr = round32(px(out.restoredCr, x, y) / 65793.0);
            const double v = yl - 0.698 * (cr - 128) - 0.336 * (cb - 128);
            std::int32_t g = v > 234 ? 234 : round32(v);
            const double tr = 1.371 * (cr - 128);
            // The upper limit is tested before rounding, the lower one afterwards. With yl 200, cr
            // 160 and cb 128, tr is 43.872, above the 34 left, so r is 234; g is 178 and b is 200.
            std::int32_t r = tr > 234 - yl ? 234 : round32(tr + yl);
            const double tb = 1.732 * (cb - 128);
            std::int32_t b = tb > 234 - yl ? 234 : round32(tb + yl);
            if (r < 16) r = 16;
            if (g < 16) g = 16;
            if (b < 16) b = 16;
            px(out.rebuiltRed, x, y) = r;
            px(out.rebuiltGreen, x, y) = g * 256;
            px(out.rebuiltBlue, x, y) = b * 65536;
            px(out.composite, x, y) = g * 256 + r + b * 65536;
        }
    }
}

}  // namespace

Result runPipelineOnRoundedPlanes(const Raster& source, const Settings& settings) {
    Result out;
    split(source, out);
    analyse(out);
    transform(settings, out);
    // Must come after transform and before restore. The values then equal those already in
    // coefficientPanes.
    for (Grid& wave : out.waves) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                at(wave, x, y) = static_cast<float>(nearestEven(at(wave, x, y)));
            }
        }
    }
    restore(settings, out);
    return out;
}

Result runPipeline(const Raster& source, const Settings& settings) {
    Result out;
    split(source, out);
    analyse(out);
    transform(settings, out);
    restore(settings, out);
    return out;
}

}  // namespace wavebench::reference
