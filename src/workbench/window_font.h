#pragma once

#include <QFont>

namespace wavebench {

// A pixel size close to the small sans-serif the layout was drawn for, slightly narrowed,
// so that every caption fits its label and button whatever the desktop's font size
// ("Погрешность:" has only 73 pixels).
inline constexpr int kWindowFontPixelSize = 11;
inline constexpr int kWindowFontStretch = 85;

// The font every control of the window draws with, made from the desktop's: the size and
// stretch above, under the family name it resolves to.
QFont windowFont(QFont desktop);

}  // namespace wavebench
