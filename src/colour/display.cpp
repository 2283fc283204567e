#include "colour/display.h"


namespace wavebench {

namespace {
std::uint32_t swapRedBlue(std::uint32_t bgr) {
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
}  // namespace

std::uint32_t displayRgb(ColourWord word) {
    if (word < 0) {
        // -(INT32_MIN) overflows, so compare before negating.
        return word < -255 ? 255u : static_cast<std::uint32_t>(-word);
    }
    return swapRedBlue(static_cast<std::uint32_t>(word) & 0xFFFFFFu);
}

}  // namespace wavebench
