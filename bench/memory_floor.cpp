#include "memory_floor.h"

#include <algorithm>
#include <cstring>

#include "codec/level_sizes.h"

namespace wavebench::bench {

namespace {

constexpr int kPaneSide = Pane::kSide;

// Panes and planes both hold 4-byte elements, so a plain copy moves their bits unchanged.
static_assert(sizeof(ColourWord) == sizeof(float));
constexpr std::size_t kElement = sizeof(float);

// The top-left corner of a raster with its row stride in elements.
struct Target {
    void* base;
    int stride;
};
struct Source {
    Source(const void* b, int s) : base(b), stride(s) {}
    Source(Target t) : base(t.base), stride(t.stride) {}  // NOLINT: any target can be read
    const void* base;
    int stride;
};

class Traffic {
  public:
    void copy(Source from, Target to, int w, int h) {
        const std::size_t rowBytes = static_cast<std::size_t>(std::max(w, 0)) * kElement;
        for (int y = 0; y < h; ++y) {
            std::memcpy(row(to, y), row(from, y), rowBytes);
        }
        bytes_ += 2 * rowBytes * std::max(h, 0);
    }

    void fill(Target to, int w, int h) {
        const std::size_t rowBytes = static_cast<std::size_t>(std::max(w, 0)) * kElement;
        for (int y = 0; y < h; ++y) std::memset(row(to, y), 0, rowBytes);
        bytes_ += rowBytes * std::max(h, 0);
    }

    std::size_t bytes() const { return bytes_; }

  private:
    static std::byte* row(Target t, int y) {
        return static_cast<std::byte*>(t.base) + static_cast<std::size_t>(y) * t.stride * kElement;
    }
    static const std::byte* row(Source s, int y) {
        return static_cast<const std::byte*>(s.base) +
               static_cast<std::size_t>(y) * s.stride * kElement;
    }

    std::size_t bytes_ = 0;
};

constexpr std::array<PaneId, 3> kComponents = {PaneId::PictureCr, PaneId::PictureY,
                                               PaneId::PictureCb};
constexpr std::array<PaneId, 3> kCoefficients = {PaneId::PictureWCr, PaneId::PictureWY,
                                                 PaneId::PictureWCb};
constexpr std::array<PaneId, 3> kRgb = {PaneId::PictureR, PaneId::PictureG, PaneId::PictureB};

}  // namespace

FloorRasters::FloorRasters() {
    for (PaneWords& words : panes) words.assign(kPaneSide * kPaneSide, 0);
}

std::size_t memoryFloorCycle(FloorRasters& r, const Picture& picture,
                             const std::array<std::int16_t, 3>& levelCounts) {
    const int n = kPaneSide;
    const auto pane = [&r](PaneId id) {
        return Target{r.panes[static_cast<std::size_t>(id)].data(), kPaneSide};
    };
    const auto plane = [](FloorRasters::PlaneValues& values) {
        return Target{values.data(), Plane::kSide};
    };
    Traffic t;

    // Show: the source pane is cleared, then the picture painted into it.
    t.fill(pane(PaneId::Picture1), n, n);
    t.copy(Source(picture.pixels.data(), picture.width), pane(PaneId::Picture1),
           std::min(n, picture.width), std::min(n, picture.height));

    // Split: three passes over the source pane.
    for (PaneId target : kRgb) t.copy(pane(PaneId::Picture1), pane(target), n, n);

    // YCbCr analysis: every pass reads all three component panes.
    for (PaneId target : kComponents) {
        for (PaneId from : kRgb) t.copy(pane(from), pane(target), n, n);
    }

    // Transform: fill, ToManyWave (snapshot, then per level the block step and the
    // copy-back of the whole region), paint the coefficients.
    for (std::size_t c = 0; c < 3; ++c) {
        t.copy(pane(kComponents[c]), plane(r.transformWork), n, n);
        t.copy(plane(r.transformWork), plane(r.analysisWork), n, n);
        for (int level = 1; level <= levelCounts[c]; ++level) {
            const int blocks = levelBlocks(n, levelDivisor(level));
            t.copy(plane(r.analysisWork), plane(r.waves[c]), 2 * blocks, 2 * blocks);
            t.copy(plane(r.waves[c]), plane(r.analysisWork), n, n);
        }
        t.copy(plane(r.waves[c]), pane(kCoefficients[c]), n, n);
    }

    // Restore: clear, UnManyWave (copy, then per level the block step and the partial
    // copy-back), paint the rebuilt levels.
    for (std::size_t c = 0; c < 3; ++c) {
        t.fill(plane(r.restoreWork), n, n);
        t.copy(plane(r.waves[c]), plane(r.synthesisWork), n, n);
        for (int level = levelCounts[c]; level >= 1; --level) {
            const std::int16_t divisor = levelDivisor(level);
            const int blocks = levelBlocks(n, divisor);
            t.copy(plane(r.synthesisWork), plane(r.restoreWork), 2 * blocks, 2 * blocks);
            const int last = copyBackLast(n, divisor);
            t.copy(plane(r.restoreWork), plane(r.synthesisWork), last + 1, last + 1);
        }
        t.copy(plane(r.restoreWork), pane(kComponents[c]), n, n);
    }

    // UnYCbCr: four panes cleared, three read, four written.
    for (PaneId target : {PaneId::PictureR, PaneId::PictureG, PaneId::PictureB, PaneId::PictureF}) {
        t.fill(pane(target), n, n);
    }
    t.copy(pane(PaneId::PictureY), pane(PaneId::PictureR), n, n);
    t.copy(pane(PaneId::PictureCb), pane(PaneId::PictureG), n, n);
    t.copy(pane(PaneId::PictureCr), pane(PaneId::PictureB), n, n);
    t.fill(pane(PaneId::PictureF), n, n);
    return t.bytes();
}

}  // namespace wavebench::bench
