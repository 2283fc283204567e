#pragma once

#include <cstddef>
#include <vector>

namespace wavebench::lab {

// One channel of the lab's codec in double precision: samples, coefficients or their
// rebuild, width x height values row by row from the top-left corner. Unlike the workbench's
// fixed Plane it has the size of what it holds, so any picture size goes through.
struct SamplePlane {
    int width = 0;
    int height = 0;
    std::vector<double> values;

    SamplePlane() = default;
    SamplePlane(int w, int h)
        : width(w), height(h), values(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    double& at(int x, int y) { return values[index(x, y)]; }
    double at(int x, int y) const { return values[index(x, y)]; }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

// The three channels the codec codes: Y, Cb, Cr (or, for the workbench's own colour
// transform, its Y, Cb, Cr levels). Chroma planes may be smaller than Y (4:2:0).
struct ChannelPlanes {
    SamplePlane y, cb, cr;
};

}  // namespace wavebench::lab
