#pragma once

#include <vector>

#include "codec/channels.h"
#include "codec/workbench_state.h"

namespace wavebench {

// What a front end warns of after a codec command whose result misleads a student, read
// from the last transform's record; the commands themselves run as they always do.

// The last transform read channels a restore had rebuilt: its coefficients are of a picture
// that already lost detail, not of the source.
bool transformReadRebuiltChannels(const Workbench& bench);

// A restore whose level counts (as it read them, after correction) differ from those of
// the transform that made the planes: the rebuilt picture comes out garbled.
struct CountMismatch {
    Channel channel;
    int transformed;  // the record's count
    int restored;     // the count the restore read
};
std::vector<CountMismatch> restoreCountMismatches(const Workbench& bench);

}  // namespace wavebench
