#include "codec/restore_command.h"

#include <array>
#include <memory>
#include <vector>

#include "codec/multilevel.h"
#include "codec/pyramid.h"
#include "codec/sample_rows.h"
#include "colour/ycbcr_synthesis.h"
#include "colour/ycbcr_synthesis_row.h"

namespace wavebench {

namespace {

// The general path: the synthesis into a cleared work plane, since nothing of the
// previous channel may remain where it does not write.
template <typename Restore>
void restoreThroughPlane(const Plane& wave, Plane& work, int w, int h, std::int16_t countw,
                         Restore restore) {
    for (int y = 0; y < h; ++y) std::fill(work.row(y), work.row(y) + w, 0.0f);
    restore(wave, work, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), countw);
}

}  // namespace

// Each channel's rebuilt levels are kept as well as painted, and go straight to the
// colour rebuild, which so never reads them back from the panes' grey words.
void restoreCommand(Workbench& bench) {
    // Plain names, not a structured binding, since the lambdas below capture them.
    const CodecRegion region = beginCodecCommand(bench);
    const int w = region.w;
    const int h = region.h;
    const auto width = static_cast<std::size_t>(w);

    // Every level is written before the rebuild reads it, so none is cleared first.
    std::array<std::unique_ptr<std::int32_t[]>, 3> levels;
    std::unique_ptr<Plane> work;
    for (Channel channel : kChannels) {
        auto& rebuilt = levels[static_cast<std::size_t>(channel)];
        rebuilt = std::make_unique_for_overwrite<std::int32_t[]>(width * h);
        const std::int16_t countw = ReadLevelCount(bench.settings, channel);
        Pane& component = bench.panes[componentPane(channel)];
        const auto paint = [&](const float* samples, int y) {
            restoredLevelRow(samples, rebuilt.get() + y * width, component.row(y).data(), width);
        };
        if (wholeLevels(w, h, countw)) {
            std::array<float, 2 * Plane::kSide> rows;
            synthesisePyramid(
                bench.wave(channel), w, h, countw,
                [&](int) {
                    return std::pair<float*, float*>{rows.data(), rows.data() + Plane::kSide};
                },
                [&](int a) {
                    paint(rows.data(), 2 * a);
                    paint(rows.data() + Plane::kSide, 2 * a + 1);
                });
        } else {
            if (!work) work = std::make_unique<Plane>();
            restoreThroughPlane(bench.wave(channel), *work, w, h, countw, UnManyWave);
            for (int y = 0; y < h; ++y) paint(work->row(y), y);
        }
    }

    const auto& [cr, y, cb] = levels;
    Panes& panes = bench.panes;
    for (int row = 0; row < h; ++row) {
        const std::size_t start = row * width;
        rebuildRow(
            {y.get() + start, cb.get() + start, cr.get() + start,
             panes[PaneId::PictureR].row(row).data(), panes[PaneId::PictureG].row(row).data(),
             panes[PaneId::PictureB].row(row).data(), panes[PaneId::PictureF].row(row).data()},
            width);
    }
}

void scalar::restoreCommand(Workbench& bench) {
    const auto [w, h] = beginCodecCommand(bench);
    auto work = std::make_unique<Plane>();
    std::vector<std::int32_t> unused(static_cast<std::size_t>(w));
    for (Channel channel : kChannels) {
        restoreThroughPlane(bench.wave(channel), *work, w, h,
                            ReadLevelCount(bench.settings, channel), scalar::UnManyWave);
        Pane& component = bench.panes[componentPane(channel)];
        for (int y = 0; y < h; ++y) {
            scalar::restoredLevels(work->row(y), unused.data(), component.row(y).data(), 0, w);
        }
    }
    scalar::UnYCbCr(bench.panes);
}

}  // namespace wavebench
