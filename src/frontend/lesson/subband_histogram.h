#pragma once

#include <vector>

#include "codec/coefficient_layout.h"
#include "codec/workbench_state.h"

namespace wavebench {

// The values of one subband of the last transform's plane before its threshold (as
// threshold 0 leaves them), counted in equal bins from -reach to +reach: what the
// threshold, marked at +-threshold, is about to drop is everything between the marks.
// The averages are never thresholded and have threshold 0.
struct SubbandHistogram {
    CoefficientPlace place;
    float reach = 0.0f;  // the largest |value| in the subband; 0 when all are 0
    int threshold = 0;
    int values = 0;           // coefficients in the subband
    std::vector<int> counts;  // bins over [-reach, reach]
};

// Every subband of the channel's plane in layout order (averages first, then level by
// level from the coarsest: right-hand, lower, diagonal), or nothing while its pane does not
// show the last transform's plane.
std::vector<SubbandHistogram> subbandHistograms(const Workbench& bench, PaneId id, int bins);

}  // namespace wavebench
