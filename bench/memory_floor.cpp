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

// One pass over whole panes: every word of the panes read is read once (joined by a
// bitwise or, so that each is used) and every word of the panes written is written once.
template <std::size_t kRead, std::size_t kWritten>
std::size_t panePass(const std::array<const ColourWord*, kRead>& read,
                     const std::array<ColourWord*, kWritten>& written) {
    for (std::size_t i = 0; i < kPaneWords; ++i) {
        ColourWord word = 0;
        for (const ColourWord* from : read) word |= from[i];
        for (ColourWord* to : written) to[i] = word;
    }
    return (kRead + kWritten) * kPaneWords * kWord;
}

}  // namespace

std::size_t memoryFloorCycle(Workbench& bench, const Picture& picture) {
    // A pane's words follow each other row after row, so row 0 starts them all.
    const auto pane = [&bench](PaneId id) { return bench.panes[id].row(0).data(); };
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

    // Split: one pane read, three written; YCbCr analysis: three read, three written.
    bytes += panePass<1, 3>(
        {source}, {pane(PaneId::PictureR), pane(PaneId::PictureG), pane(PaneId::PictureB)});
    bytes +=
        panePass<3, 3>({pane(PaneId::PictureR), pane(PaneId::PictureG), pane(PaneId::PictureB)},
                       {pane(PaneId::PictureCr), pane(PaneId::PictureY), pane(PaneId::PictureCb)});

    // Transform: per channel its pane read, its plane's region and its coefficient pane
    // written.
    for (std::size_t c = 0; c < 3; ++c) {
        const ColourWord* component = pane(kComponents[c]);
        ColourWord* shown = pane(kCoefficients[c]);
        float* wave = bench.waves[c].row(0);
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

    // Restore: the transform's input put aside as the restore puts it (a swap), then per
    // channel its plane's region read and its pane written, then the three
    // channel panes read once more and the four colour panes written. One pass over all
    // ten buffers moves less but runs slower here (too many streams at once), so the
    // floor takes this shape, the faster of the two.
    for (std::size_t c = 0; c < 3; ++c) {
        bench.panes[kComponents[c]].putWordsAside(bench.cycle.keptInput[c]);
        ColourWord* component = pane(kComponents[c]);
        const float* wave = bench.waves[c].row(0);
        for (int y = 0; y < kPaneSide; ++y) {
            const float* waveRow = wave + static_cast<std::size_t>(y) * Plane::kSide;
            ColourWord* row = component + static_cast<std::size_t>(y) * kPaneSide;
            for (int x = 0; x < kPaneSide; ++x) row[x] = std::bit_cast<ColourWord>(waveRow[x]);
        }
        bytes += 2 * kPaneWords * kWord;
    }
    bytes +=
        panePass<3, 4>({pane(PaneId::PictureCr), pane(PaneId::PictureY), pane(PaneId::PictureCb)},
                       {pane(PaneId::PictureR), pane(PaneId::PictureG), pane(PaneId::PictureB),
                        pane(PaneId::PictureF)});
    return bytes;
}

}  // namespace wavebench::bench
