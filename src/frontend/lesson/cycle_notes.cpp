/*
 * Checks the last transform's record for results worth a warning; without a record neither
 * function reports anything.
 */
#include "frontend/lesson/cycle_notes.h"

namespace wavebench {

bool transformReadRebuiltChannels(const Workbench& bench) {
    const auto& record = bench.cycle.lastTransform;
    return record && record->input == ChannelOrigin::Rebuilt;
}

std::vector<CountMismatch> restoreCountMismatches(const Workbench& bench) {
    std::vector<CountMismatch> mismatches;
    const auto& record = bench.cycle.lastTransform;
    if (!record) return mismatches;
    for (Channel channel : kChannels) {
        // The restore corrected the texts already, so this reads what it used.
        const int restored = ReadLevelCount(bench.settings, channel);
        const int transformed = record->of(channel).levelCount;
        // A channel transformed with 3 levels and restored with 2 is listed as {channel, 3, 2};
        // equal counts add nothing.
        if (restored != transformed) mismatches.push_back({channel, transformed, restored});
    }
    return mismatches;
}

}  // namespace wavebench
