/*
 * Turns the plane a pane shows into one histogram per subband, using the coefficients as they
 * stood before the threshold. The work takes two passes because a bin's width depends on the
 * subband's largest magnitude: values are first gathered by subband, then measured and counted. A
 * single slot numbering ties the two passes together, and subbands that received nothing are
 * removed at the end, so callers should go by each entry's place and not by its index.
 */
#include "frontend/lesson/subband_histogram.h"

#include <algorithm>
#include <cmath>

#include "codec/threshold_effect.h"
#include "frontend/layout/pane_reading.h"

namespace wavebench {

std::vector<SubbandHistogram> subbandHistograms(const Workbench& bench, PaneId id, int bins) {
    std::vector<SubbandHistogram> histograms;
    const auto shown = shownPlane(bench, id);
    if (!shown || bins < 1) return histograms;
    const auto before = unthresholdedWave(bench, shown->channel);
    if (!before) return histograms;

    const int count = shown->use.levelCount;
    // Must number the subbands exactly as the fill loop below does, which needs RightHand, Lower
    // and Diagonal to have the enum values 1, 2 and 3. With count 2, Lower of level 1 gives 1 + 3
    // + 1 = 5, the fifth detail entry the loop writes. A place in no subband gives -1 and is not
    // counted.
    const auto slot = [count](CoefficientPlace place) -> int {
        if (place.quadrant == Quadrant::Averages) return 0;
        if (!place.isDetail()) return -1;
        // Coarsest level first, then its three quadrants in layout order.
        return 1 + (count - place.level) * 3 + (static_cast<int>(place.quadrant) - 1);
    };
    histograms.resize(static_cast<std::size_t>(1 + 3 * count));
    for (int level = count, i = 1; level >= 1; --level) {
        for (Quadrant q : {Quadrant::RightHand, Quadrant::Lower, Quadrant::Diagonal}) {
            histograms[static_cast<std::size_t>(i++)].place = {q, level};
        }
    }
    histograms[0].place = {Quadrant::Averages, count};
    for (std::size_t i = 1; i < histograms.size(); ++i) {
        histograms[i].threshold = shown->use.threshold;
    }

    std::vector<std::vector<float>> values(histograms.size());
    for (int y = 0; y < shown->h; ++y) {
        for (int x = 0; x < shown->w; ++x) {
            const int s = slot(coefficientPlace(shown->w, shown->h, count, x, y));
            if (s >= 0) values[static_cast<std::size_t>(s)].push_back(before->at(x, y));
        }
    }
    for (std::size_t i = 0; i < histograms.size(); ++i) {
        SubbandHistogram& histogram = histograms[i];
        histogram.values = static_cast<int>(values[i].size());
        for (float v : values[i]) histogram.reach = std::max(histogram.reach, std::fabs(v));
        histogram.counts.assign(static_cast<std::size_t>(bins), 0);
        for (float v : values[i]) {
            // A subband of zeros alone has reach 0; its values go to the middle bin, which avoids
            // dividing by zero.
            int bin = bins / 2;
            if (histogram.reach > 0.0f) {
                // Maps -reach..reach onto 0..bins: with reach 8 and 4 bins, 2 gives 10 / 16 * 4 =
                // 2.5, so bin 2. The value +reach lands on bins itself, one past the end, and the
                // clamp brings it back into the last bin.
                const double at = (static_cast<double>(v) + histogram.reach) /
                                  (2.0 * static_cast<double>(histogram.reach)) * bins;
                bin = std::clamp(static_cast<int>(at), 0, bins - 1);
            }
            ++histogram.counts[static_cast<std::size_t>(bin)];
        }
    }
    // A level that reached no position (sizes not divisible by 2^level) has no subband.
    std::erase_if(histograms, [](const SubbandHistogram& h) { return h.values == 0; });
    return histograms;
}

}  // namespace wavebench
