#include "codec/restore_command.h"

#include <array>
#include <memory>
#include <optional>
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

// One channel's rebuilt samples, row by row from the top: from its pyramid, a row pair
// at a time, where the sides allow, otherwise from a work plane the general procedure
// filled.
class RestoredRows {
  public:
    RestoredRows(const Plane& wave, int w, int h, std::int16_t countw) {
        if (wholeLevels(w, h, countw)) {
            pyramid_.emplace(wave, w, h, countw);
        } else {
            work_ = std::make_unique<Plane>();
            restoreThroughPlane(wave, *work_, w, h, countw, UnManyWave);
        }
    }

    // Rows must be asked for in order, each once.
    const float* row(int y) {
        if (work_) return work_->row(y);
        float* top = pair_.data();
        float* bottom = pair_.data() + Plane::kSide;
        if (y % 2 == 0) pyramid_->firstLevel(y / 2, top, bottom);
        return y % 2 == 0 ? top : bottom;
    }

  private:
    std::optional<SynthesisPyramid> pyramid_;
    std::unique_ptr<Plane> work_;
    std::array<float, 2 * Plane::kSide> pair_;
};

}  // namespace

// Each row of the three channels is rebuilt, painted and handed as levels straight to
// the colour rebuild, which so never reads them back from the panes' grey words; what a
// row touches stays in the nearest cache.
void restoreCommand(Workbench& bench) {
    const auto [w, h] = beginCodecCommand(bench);
    recordRestore(bench);
    const auto width = static_cast<std::size_t>(w);
    std::vector<RestoredRows> samples;
    samples.reserve(kChannels.size());
    for (Channel channel : kChannels) {
        samples.emplace_back(bench.wave(channel), w, h, ReadLevelCount(bench.settings, channel));
    }
    std::array<std::array<std::int32_t, Plane::kSide>, 3> levels;
    Panes& panes = bench.panes;
    for (int row = 0; row < h; ++row) {
        for (std::size_t k = 0; k < kChannels.size(); ++k) {
            restoredLevelRow(samples[k].row(row), levels[k].data(),
                             panes[componentPane(kChannels[k])].row(row).data(), width);
        }
        const auto& [cr, y, cb] = levels;
        rebuildRow(
            {y.data(), cb.data(), cr.data(), panes[PaneId::PictureR].row(row).data(),
             panes[PaneId::PictureG].row(row).data(), panes[PaneId::PictureB].row(row).data(),
             panes[PaneId::PictureF].row(row).data()},
            width);
    }
}

void scalar::restoreCommand(Workbench& bench) {
    const auto [w, h] = beginCodecCommand(bench);
    recordRestore(bench);
    auto work = std::make_unique<Plane>();
    // The reference rebuilds the colours from the panes' grey words, so a row's levels
    // are not kept.
    std::vector<std::int32_t> rowLevels(static_cast<std::size_t>(w));
    for (Channel channel : kChannels) {
        restoreThroughPlane(bench.wave(channel), *work, w, h,
                            ReadLevelCount(bench.settings, channel), scalar::UnManyWave);
        Pane& component = bench.panes[componentPane(channel)];
        for (int y = 0; y < h; ++y) {
            scalar::restoredLevels(work->row(y), rowLevels.data(), component.row(y).data(), 0, w);
        }
    }
    scalar::UnYCbCr(bench.panes);
}

}  // namespace wavebench
