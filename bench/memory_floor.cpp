#include "memory_floor.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace wavebench::bench {

namespace {

constexpr int kPaneSide = Pane::kSide;
constexpr std::size_t kPaneWords = static_cast<std::size_t>(kPaneSide) * kPaneSide;
constexpr std::size_t kWord = sizeof(ColourWord);
static_assert(sizeof(ColourWord) == sizeof(float));

constexpr std::array<PaneId, 3> kComponents = {PaneId::PictureCr, PaneId::PictureY,
                                               PaneId::PictureCb};
constexpr std::array<PaneId, 3> kCoefficients = {PaneId::PictureWCr, PaneId::PictureWY,
                                                 PaneId::PictureWCb};

}  // namespace

FloorRasters::FloorRasters() {
    for (PaneWords& words : panes) words.assign(kPaneWords, 0);
}

std::size_t memoryFloorCycle(FloorRasters& r, const Picture& picture) {
    const auto pane = [&r](PaneId id) { return r.panes[static_cast<std::size_t>(id)].data(); };
    std::size_t bytes = 0;

    // Show: the picture's rows into the source pane, the rest of it the background.
    ColourWord* source = pane(PaneId::Picture1);
    const int rows = std::min(kPaneSide, picture.height);
    const int columns = std::min(kPaneSide, picture.width);
    for (int y = 0; y < kPaneSide; ++y) {
        ColourWord* to = source + static_cast<std::size_t>(y) * kPaneSide;
        const int copied = y < rows ? std::max(columns, 0) : 0;
        if (copied > 0)
            std::copy_n(picture.pixels.data() + std::size_t(y) * picture.width, copied, to);
        std::fill(to + copied, to + kPaneSide, kBackgroundWord);
        bytes += (static_cast<std::size_t>(copied) + kPaneSide) * kWord;
    }

    // Split: one pane read, three written.
    {
        ColourWord* red = pane(PaneId::PictureR);
        ColourWord* green = pane(PaneId::PictureG);
        ColourWord* blue = pane(PaneId::PictureB);
        for (std::size_t i = 0; i < kPaneWords; ++i) {
            const ColourWord word = source[i];
            red[i] = word;
            green[i] = word;
            blue[i] = word;
        }
        bytes += 4 * kPaneWords * kWord;
    }

    // YCbCr analysis: three panes read, three written.
    {
        const ColourWord* red = pane(PaneId::PictureR);
        const ColourWord* green = pane(PaneId::PictureG);
        const ColourWord* blue = pane(PaneId::PictureB);
        ColourWord* cr = pane(PaneId::PictureCr);
        ColourWord* y = pane(PaneId::PictureY);
        ColourWord* cb = pane(PaneId::PictureCb);
        for (std::size_t i = 0; i < kPaneWords; ++i) {
            const ColourWord word = red[i] | green[i] | blue[i];
            cr[i] = word;
            y[i] = word;
            cb[i] = word;
        }
        bytes += 6 * kPaneWords * kWord;
    }

    // Transform: per channel its pane read, its plane's region and its coefficient pane
    // written.
    for (std::size_t c = 0; c < 3; ++c) {
        const ColourWord* component = pane(kComponents[c]);
        ColourWord* shown = pane(kCoefficients[c]);
        float* wave = r.waves[c].data();
        for (int y = 0; y < kPaneSide; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * kPaneSide;
            float* waveRow = wave + static_cast<std::size_t>(y) * Plane::kSide;
            for (int x = 0; x < kPaneSide; ++x) {
                const ColourWord word = component[row + x];
                waveRow[x] = std::bit_cast<float>(word);
                shown[row + x] = word;
            }
        }
        bytes += 3 * kPaneWords * kWord;
    }

    // Restore: per channel its plane's region read and its pane written, then the three
    // channel panes read and the four colour panes written.
    for (std::size_t c = 0; c < 3; ++c) {
        ColourWord* component = pane(kComponents[c]);
        const float* wave = r.waves[c].data();
        for (int y = 0; y < kPaneSide; ++y) {
            const float* waveRow = wave + static_cast<std::size_t>(y) * Plane::kSide;
            ColourWord* row = component + static_cast<std::size_t>(y) * kPaneSide;
            for (int x = 0; x < kPaneSide; ++x) row[x] = std::bit_cast<ColourWord>(waveRow[x]);
        }
        bytes += 2 * kPaneWords * kWord;
    }
    {
        const ColourWord* cr = pane(PaneId::PictureCr);
        const ColourWord* y = pane(PaneId::PictureY);
        const ColourWord* cb = pane(PaneId::PictureCb);
        ColourWord* red = pane(PaneId::PictureR);
        ColourWord* green = pane(PaneId::PictureG);
        ColourWord* blue = pane(PaneId::PictureB);
        ColourWord* composite = pane(PaneId::PictureF);
        for (std::size_t i = 0; i < kPaneWords; ++i) {
            const ColourWord word = cr[i] | y[i] | cb[i];
            red[i] = word;
            green[i] = word;
            blue[i] = word;
            composite[i] = word;
        }
        bytes += 7 * kPaneWords * kWord;
    }
    return bytes;
}

}  // namespace wavebench::bench
