#pragma once

#include <QGuiApplication>
#include <optional>

#include "frontend/sweep/sweep_files.h"

namespace wavebench {

// What the layer's sweep output takes from Qt: sweep.png drawn (drawLossPlot) and encoded,
// and a file's SHA-256. The plot needs a PlotApplication alive.
SweepOutputTools sweepOutputTools();

// The application object the plot's fonts need, but never a display: the offscreen
// platform unless the user chose another.
class PlotApplication {
  public:
    PlotApplication(int& argc, char** argv);

  private:
    std::optional<QGuiApplication> app_;
};

}  // namespace wavebench
