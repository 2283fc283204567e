#include "codec/restore_command.h"

#include <algorithm>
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
void restoreThroughPlane(const Plane& wave, Plane& work, int w, int h, std::int16_t levelCount,
                         Restore restore) {
    for (int y = 0; y < h; ++y) std::fill(work.row(y), work.row(y) + w, 0.0f);
    restore(wave, work, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), levelCount);
}

// One channel's rebuilt rows, a pair at a time from the top: from its pyramid where the
// sides allow, otherwise from a work plane the general procedure filled.
class RestoredRows {
  public:
    RestoredRows(const Plane& wave, int w, int h, std::int16_t levelCount) : w_(w) {
        if (wholeLevels(w, h, levelCount)) {
            pyramid_.emplace(wave, w, h, levelCount);
        } else {
            work_ = std::make_unique<Plane>();
            restoreThroughPlane(wave, *work_, w, h, levelCount, UnManyWave);
        }
    }

    // Rows y and y + 1 (y alone for the last of an odd height) as levels and grey words,
    // each into n runs of w that follow each other, as a pane's rows do. Pairs must be
    // asked for in order, each once.
    void levelRows(int y, int n, std::int32_t* levels, ColourWord* words) {
        const auto width = static_cast<std::size_t>(w_);
        if (work_) {
            for (int k = 0; k < n; ++k) {
                const auto at = static_cast<std::size_t>(k) * width;
                restoredLevelRow(work_->row(y + k), levels + at, words + at, width);
            }
            return;
        }
        // The pyramid's sides are even, so its rows always come in pairs: rebuilt side by
        // side, they go on in one run.
        pyramid_->firstLevel(y / 2, pair_.data(), pair_.data() + width);
        restoredLevelRow(pair_.data(), levels, words, 2 * width);
    }

  private:
    int w_;
    std::optional<SynthesisPyramid> pyramid_;
    std::unique_ptr<Plane> work_;
    std::array<float, 2 * Plane::kSide> pair_;
};

}  // namespace

// Each pair of rows of the three channels is rebuilt, painted and handed as levels to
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
    // Two rows at a time: the region is as wide as the panes, whose rows follow each
    // other, so a pair of rows is one run of words in every pane.
    std::array<std::array<std::int32_t, 2 * Plane::kSide>, 3> levels;
    Panes& panes = bench.panes;
    for (int row = 0; row < h; row += 2) {
        const int rows = std::min(2, h - row);
        for (std::size_t k = 0; k < kChannels.size(); ++k) {
            samples[k].levelRows(row, rows, levels[k].data(),
                                 panes[componentPane(kChannels[k])].row(row).data());
        }
        const auto& [cr, y, cb] = levels;
        rebuildRow(
            {y.data(), cb.data(), cr.data(), panes[PaneId::PictureR].row(row).data(),
             panes[PaneId::PictureG].row(row).data(), panes[PaneId::PictureB].row(row).data(),
             panes[PaneId::PictureF].row(row).data()},
            static_cast<std::size_t>(rows) * width);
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
