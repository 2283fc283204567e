#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codec/coefficient_layout.h"
#include "codec/workbench_state.h"
#include "frontend/figures/figures_table.h"

namespace wavebench {

// The plane a coefficient pane shows, with the layout the last transform left in it:
// only while the pane's words are that transform's coefficients (not before a transform,
// after a clearing, or for panes larger than a plane).
struct ShownPlane {
    Channel channel;
    int w;
    int h;
    ChannelUse use;  // the threshold and level count the transform read
};
std::optional<ShownPlane> shownPlane(const Workbench& bench, PaneId id);

// A shown plane drawn as magnitudes or as kept and dropped detail (coefficient_views.h),
// or nothing while the pane does not show the last transform's plane.
enum class CoefficientDrawing { Magnitude, KeptDropped };
std::optional<Pane> drawnCoefficients(const Workbench& bench, PaneId id,
                                      CoefficientDrawing drawing);

// What became of one coefficient.
enum class CoefficientFate {
    Averages,    // never thresholded
    Kept,        // a detail at or above the threshold
    Dropped,     // a detail the threshold made 0: |value before| < threshold
    ZeroBefore,  // a detail that was 0 before the threshold already
    Outside,     // beyond every level's reach
};

// One coefficient of a shown plane as the inspectors describe it.
struct CoefficientReading {
    ShownPlane plane;
    float value = 0.0f;   // in the plane
    float before = 0.0f;  // before the threshold (the transform at threshold 0)
    CoefficientPlace place;
    CoefficientFate fate = CoefficientFate::Outside;
};
std::optional<CoefficientReading> readCoefficient(const Workbench& bench, PaneId id, int x, int y);

// The shortest decimal that reads back to the same float ("0.1", "-3.25", "1e-07").
std::string shortestDecimal(float value);

// The lines an inspector shows for a coefficient after the pane's own lines, UTF-8:
// "WaveY: 3.5", where it sits, and what the threshold did.
std::vector<std::string> coefficientLines(const CoefficientReading& reading, Language language);

}  // namespace wavebench
