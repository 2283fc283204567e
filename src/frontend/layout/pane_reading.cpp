/*
 * Decides whether a coefficient pane still shows the last transform's plane, then draws that plane
 * or explains one coefficient of it in words. Both drawnCoefficients and readCoefficient begin
 * with shownPlane and give nothing when it does. The threshold and level count come from the
 * transform's record, not from the settings fields, so a field edited since then does not change a
 * reading. coefficientLines words a finished reading, with its numbers written by shortestDecimal.
 */
#include "frontend/layout/pane_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/codec_limits.h"
#include "codec/coefficient_views.h"
#include "codec/threshold_effect.h"

namespace wavebench {

std::optional<ShownPlane> shownPlane(const Workbench& bench, PaneId id) {
    const auto& record = bench.cycle.lastTransform;
    if (!record) return std::nullopt;
    for (Channel channel : kChannels) {
        // An id that is no channel's coefficient pane matches nothing here and ends at the nullopt
        // after the loop.
        if (coefficientPane(channel) != id) continue;
        if (!showsCoefficients(bench.panes[id], bench.wave(channel), record->w, record->h)) {
            return std::nullopt;
        }
        return ShownPlane{channel, record->w, record->h, record->of(channel)};
    }
    return std::nullopt;
}

std::optional<Pane> drawnCoefficients(const Workbench& bench, PaneId id,
                                      CoefficientDrawing drawing) {
    const auto plane = shownPlane(bench, id);
    if (!plane) return std::nullopt;
    const Plane& wave = bench.wave(plane->channel);
    if (drawing == CoefficientDrawing::Magnitude) {
        return magnitudeView(wave, plane->w, plane->h, plane->use.levelCount);
    }
    // The thresholded plane alone cannot tell a dropped detail from one that was 0 anyway, so this
    // view also needs the plane from before the threshold.
    return keptDroppedView(wave, *unthresholdedWave(bench, plane->channel), plane->w, plane->h,
                           plane->use.levelCount);
}

std::optional<CoefficientReading> readCoefficient(const Workbench& bench, PaneId id, int x, int y) {
    const auto plane = shownPlane(bench, id);
    if (!plane || x < 0 || y < 0 || x >= plane->w || y >= plane->h) return std::nullopt;
    CoefficientReading reading{*plane, bench.wave(plane->channel).at(x, y), 0.0f,
                               coefficientPlace(plane->w, plane->h, plane->use.levelCount, x, y),
                               CoefficientFate::Outside};
    // This stays right for every fate but Dropped, so the unthresholded plane is looked up only
    // for a detail that is 0.
    reading.before = reading.value;
    if (reading.place.quadrant == Quadrant::Averages) {
        reading.fate = CoefficientFate::Averages;
    } else if (reading.place.isDetail()) {
        if (reading.value != 0.0f) {
            reading.fate = CoefficientFate::Kept;
        } else {
            // At threshold 5, a detail that was 3.5 now holds 0 and reads as Dropped with before
            // 3.5; one that was 0 already reads as ZeroBefore.
            reading.before = unthresholdedWave(bench, plane->channel)->at(x, y);
            reading.fate =
                reading.before == 0.0f ? CoefficientFate::ZeroBefore : CoefficientFate::Dropped;
        }
    }
    return reading;
}

// Emscripten's C++ library has no floating-point std::to_chars, so the fewest significant
// digits are found by reading each candidate back; plain notation for the sizes a plane
// holds.
std::string shortestDecimal(float value) {
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    // Infinities and NaN must leave here: their printed text has no 'e', so the strchr below would
    // return null.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    std::array<char, 48> text{};
    int digits = 1;
    // Nine significant digits identify any float, so only 1 to 8 are tried and 9 is taken
    // untested. 0.1f stops at one digit, -3.25f at three.
    for (; digits < 9; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text.data(), nullptr) == value) break;
    }
    // Printed again because a loop that ran out leaves the eight-digit text in the buffer while
    // digits is 9.
    std::snprintf(text.data(), text.size(), "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(text.data(), 'e') + 1);
    if (exponent >= -4 && exponent < 9) {
        // Decimals are the digits left after the point: -3.25 has 3 digits and exponent 0, giving
        // 2; 1200 has 2 digits and exponent 3, giving -2, which is raised to 0. 1e-07 is outside
        // the range and keeps its exponent.
        std::snprintf(text.data(), text.size(), "%.*f", std::max(0, digits - 1 - exponent),
                      static_cast<double>(value));
    }
    return text.data();
}

std::vector<std::string> coefficientLines(const CoefficientReading& reading, Language language) {
    const bool ru = language == Language::Russian;
    std::vector<std::string> lines = {
        "Wave" + std::string(channelName(reading.plane.channel)) + ": " +
            shortestDecimal(reading.value),
        ru ? placeWords(reading.place) : placeWordsEnglish(reading.place)};
    const std::string threshold = std::to_string(reading.plane.use.threshold);
    switch (reading.fate) {
        case CoefficientFate::Dropped: {
            const std::string before = shortestDecimal(reading.before);
            lines.push_back(ru ? "отброшена: меньше порога " + threshold + " (было " + before + ")"
                               : "dropped: below the threshold " + threshold + " (was " + before +
                                     ")");
            break;
        }
        case CoefficientFate::ZeroBefore:
            lines.push_back(ru ? "0 и до порога" : "0 before the threshold already");
            break;
        case CoefficientFate::Kept:
            lines.push_back(ru ? "оставлена: не меньше порога " + threshold
                               : "kept: at or above the threshold " + threshold);
            break;
        case CoefficientFate::Averages:
        case CoefficientFate::Outside:
            break;
    }
    return lines;
}

}  // namespace wavebench
