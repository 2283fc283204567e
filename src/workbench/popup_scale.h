#pragma once

namespace wavebench {

// The projector scale for everything the window opens besides its own controls, which
// Form1 lays out itself: tooltips, menus, the zoom window, message boxes and file
// dialogs. The application's fonts and the style's sizes (margins, frames, indicators,
// icons) are the desktop's times the scale. At 1 nothing is touched: the application
// keeps the desktop's own style and fonts.
void setPopupScale(double scale);
double popupScale();

// v at the popup scale, rounded.
int popupScaled(int v);

// The frame a window manager adds is known only once a window is shown: until then the
// height of a usual title bar is kept free on the screen.
inline constexpr int kTitleBarGuess = 40;

}  // namespace wavebench
