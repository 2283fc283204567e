#pragma once

#include <array>
#include <string_view>

namespace wavebench {

// The drawings a coefficient pane offers on its right-click menu, in the menu's order:
// the colour words, |value| stretched per quadrant, kept and dropped detail. The window's
// menu and the page's show these captions; the page's view numbers are the positions here.
inline constexpr std::array<std::string_view, 3> kCoefficientViewCaptions = {
    "Слова цвета",
    "Величина по квадрантам",
    "Оставленные и отброшенные",
};

}  // namespace wavebench
