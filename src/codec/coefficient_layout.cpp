/*
 * Finds which level and quadrant of a multilevel transform a plane position belongs to, by
 * arithmetic on the sizes alone, and puts the resulting place into Russian or English words. No
 * coefficient is read, so the answer holds only for the w, h and level count the plane was
 * transformed with.
 */
#include "codec/coefficient_layout.h"

#include "codec/level_sizes.h"

namespace wavebench {

CoefficientPlace coefficientPlace(int w, int h, int levelCount, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    // Coarsest level first, so the first one that covers the position is the last that wrote it.
    for (int level = levelCount; level >= 1; --level) {
        const std::int16_t divisor = levelDivisor(level);
        const int blocksAcross = levelBlocks(static_cast<std::int16_t>(w), divisor);
        const int blocksDown = levelBlocks(static_cast<std::int16_t>(h), divisor);
        // For a 16 x 16 region with two levels, level 2 has 4 blocks a side and covers 0..7; x =
        // 9, y = 3 falls through to level 1, whose 8 blocks put it in the right-hand quadrant.
        if (x >= 2 * blocksAcross || y >= 2 * blocksDown) continue;
        const bool right = x >= blocksAcross;
        const bool low = y >= blocksDown;
        if (!right && !low) return {Quadrant::Averages, level};
        if (right && !low) return {Quadrant::RightHand, level};
        if (!right) return {Quadrant::Lower, level};
        return {Quadrant::Diagonal, level};
    }
    return {};
}

std::string placeWords(CoefficientPlace place) {
    const std::string level = ", уровень " + std::to_string(place.level);
    switch (place.quadrant) {
        case Quadrant::Averages:
            return "средние" + level;
        case Quadrant::RightHand:
            return "разности справа" + level + " (среднее − нижний левый)";
        case Quadrant::Lower:
            return "разности снизу" + level + " (среднее − верхний правый)";
        case Quadrant::Diagonal:
            return "разности по диагонали" + level + " (среднее − нижний правый)";
        case Quadrant::Outside:
            // Leaves the switch for the closing return, which drops the level text.
            break;
    }
    return "вне разложения";
}

std::string placeWordsEnglish(CoefficientPlace place) {
    const std::string level = ", level " + std::to_string(place.level);
    switch (place.quadrant) {
        case Quadrant::Averages:
            return "averages" + level;
        case Quadrant::RightHand:
            return "right-hand differences" + level + " (average − bottom-left)";
        case Quadrant::Lower:
            return "lower differences" + level + " (average − top-right)";
        case Quadrant::Diagonal:
            return "diagonal differences" + level + " (average − bottom-right)";
        case Quadrant::Outside:
            break;
    }
    return "outside the decomposition";
}

}  // namespace wavebench
