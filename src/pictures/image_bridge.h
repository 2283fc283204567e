#pragma once

#include <QImage>

#include "colour/pane.h"
#include "colour/picture.h"

namespace wavebench {

// The one place where the core's rasters meet QImage.

// An 8-bit RGB picture from any image; transparent pixels are composited over the pane
// background, so what the source pane shows never depends on an alpha channel.
Picture pictureFromImage(const QImage& image);

// What a pane shows, pixel for pixel, by the workbench's display rule.
QImage imageFromPane(const Pane& pane);
// The same into an image of the pane's size and Format_RGB32, which is left as it was
// made: a view draws every pane into one image.
void drawPaneInto(const Pane& pane, QImage& image);

}  // namespace wavebench
