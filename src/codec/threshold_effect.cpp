#include "codec/threshold_effect.h"

#include <vector>

#include "codec/detail_rows.h"
#include "codec/level_sizes.h"
#include "codec/multilevel.h"
#include "codec/sample_rows.h"

namespace wavebench {

double DetailEnergy::share() const {
    return before == 0.0 ? 1.0 : kept / before;
}

// Energies are added, not shares, so larger energies weigh more: 90 of 100 plus 0 of 20 gives 90 /
// 120 = 0.75.
DetailEnergy& DetailEnergy::operator+=(const DetailEnergy& other) {
    before += other.before;
    kept += other.kept;
    return *this;
}

ThresholdEffect& ThresholdEffect::operator+=(const ThresholdEffect& other) {
    zeroed += other.zeroed;
    dropped += other.dropped;
    energy += other.energy;
    return *this;
}

namespace {

// The detail positions of a row: from the first column past the averages corner in the
// rows the corner covers, else from the first.
struct DetailRegion {
    int w = 0, h = 0;
    int cornerWidth = 0, cornerHeight = 0;
    bool none = true;  // a count below 1, or an empty region, has no details

    int firstDetail(int y) const { return none ? w : y < cornerHeight ? cornerWidth : 0; }
};

// Refuses a region past the plane as Plane::at does, before anything is read.
DetailRegion detailRegion(const Plane& wave, int w, int h, int levelCount) {
    DetailRegion region{w, h};
    if (levelCount < 1 || w <= 0 || h <= 0) return region;
    wave.at(w - 1, h - 1);
    const std::int16_t divisor = levelDivisor(static_cast<std::int16_t>(levelCount));
    region.cornerWidth = levelBlocks(static_cast<std::int16_t>(w), divisor);
    region.cornerHeight = levelBlocks(static_cast<std::int16_t>(h), divisor);
    region.none = false;
    return region;
}

}  // namespace

ThresholdEffect thresholdEffect(const Plane& before, const Plane& after, int w, int h,
                                int levelCount) {
    return thresholdEffect(before, detailEnergy(before, w, h, levelCount), after, w, h, levelCount);
}

ThresholdEffect thresholdEffect(const Plane& before, double energyBefore, const Plane& after, int w,
                                int h, int levelCount) {
    const DetailRegion region = detailRegion(after, w, h, levelCount);
    detailRegion(before, w, h, levelCount);
    ThresholdEffect effect;
    if (region.none) return effect;
    for (int y = 0; y < h; ++y) {
        const int first = region.firstDetail(y);
        const auto count = static_cast<std::size_t>(w - first);
        const DetailTally tally =
            detailTallyRow(before.row(y) + first, after.row(y) + first, count);
        effect.zeroed.count += tally.zeroed;
        effect.dropped.count += tally.dropped;
        effect.zeroed.details += w - first;
    }
    effect.dropped.details = effect.zeroed.details;
    effect.energy = {energyBefore, detailEnergy(after, w, h, levelCount)};
    return effect;
}

double detailEnergy(const Plane& wave, int w, int h, int levelCount) {
    const DetailRegion region = detailRegion(wave, w, h, levelCount);
    double energy = 0.0;
    if (region.none) return energy;
    // Each row's nonzero values first, then their squares added in order: a zero adds
    // nothing to a sum of squares (which is never below +0), so leaving the zeros out of
    // the chain of adds, most of a thresholded plane, changes no bit and saves their wait.
    std::vector<float> nonzero(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const int first = region.firstDetail(y);
        const std::size_t count = nonzeroValueRow(wave.row(y) + first, nonzero.data(),
                                                  static_cast<std::size_t>(w - first));
        for (std::size_t i = 0; i < count; ++i) {
            const double value = nonzero[i];
            energy += value * value;
        }
    }
    return energy;
}

std::unique_ptr<Plane> unthresholdedWave(const Workbench& bench, Channel channel) {
    const auto& record = bench.cycle.lastTransform;
    if (!record) return nullptr;
    const auto words = transformInput(bench, channel);
    const int w = record->w;
    const int h = record->h;
    const int stride = bench.panes.width();
    auto samples = std::make_unique<Plane>();
    for (int y = 0; y < h; ++y) {
        greySampleRow(words.data() + static_cast<std::size_t>(y) * stride, samples->row(y),
                      static_cast<std::size_t>(w));
    }
    auto wave = std::make_unique<Plane>();
    // Level count and size come from the record, since the settings may have changed.
    ToManyWave(*samples, *wave, record->w, record->h, 0, record->of(channel).levelCount);
    return wave;
}

Unthresholded unthresholded(const Workbench& bench, Channel channel) {
    Unthresholded made{unthresholdedWave(bench, channel)};
    if (made.wave) {
        const auto& record = *bench.cycle.lastTransform;
        made.detailEnergy =
            detailEnergy(*made.wave, record.w, record.h, record.of(channel).levelCount);
    }
    return made;
}

}  // namespace wavebench
