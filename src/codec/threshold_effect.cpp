#include "codec/threshold_effect.h"

#include "codec/level_sizes.h"
#include "codec/multilevel.h"
#include "codec/sample_rows.h"

namespace wavebench {

double DetailEnergy::share() const {
    return before == 0.0 ? 1.0 : kept / before;
}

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

ThresholdEffect thresholdEffect(const Plane& before, const Plane& after, int w, int h,
                                int levelCount) {
    ThresholdEffect effect;
    if (levelCount < 1) return effect;
    const std::int16_t divisor = levelDivisor(static_cast<std::int16_t>(levelCount));
    const int cornerWidth = levelBlocks(static_cast<std::int16_t>(w), divisor);
    const int cornerHeight = levelBlocks(static_cast<std::int16_t>(h), divisor);
    // Row by row from the top, so the sums come out the same on every machine.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x < cornerWidth && y < cornerHeight) continue;
            const double original = before.at(x, y);
            const double left = after.at(x, y);
            ++effect.zeroed.details;
            ++effect.dropped.details;
            if (left == 0.0) ++effect.zeroed.count;
            if (left == 0.0 && original != 0.0) ++effect.dropped.count;
            effect.energy.before += original * original;
            effect.energy.kept += left * left;
        }
    }
    return effect;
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
    ToManyWave(*samples, *wave, record->w, record->h, 0, record->of(channel).levelCount);
    return wave;
}

}  // namespace wavebench
