#pragma once

#include <array>
#include <stdexcept>

namespace wavebench {

// A fixed 152 x 152 grid of single-precision values addressed (x, y) like a pane, x
// varying fastest in storage. It holds the samples of one channel or the wavelet
// coefficients computed from them; it has no size of its own, every procedure is told
// the region it works on. A new plane is all 0.
class Plane {
  public:
    static constexpr int kSide = 152;

    float at(int x, int y) const { return values_[index(x, y)]; }
    void set(int x, int y, float value) {
        values_[index(x, y)] = value;
        fineGrid_ = {};
    }

    // Unchecked access for the codec's inner loops only, each of which refuses a region
    // that would reach outside the plane once, before it starts (codec_limits.h); a test
    // of every subscript would cost more than the arithmetic it guards.
    float atUnchecked(int x, int y) const { return values_[offset(x, y)]; }
    void setUnchecked(int x, int y, float value) {
        values_[offset(x, y)] = value;
        fineGrid_ = {};
    }

    // Back to all 0, as a new plane, in place.
    void reset() {
        values_.fill(0.0f);
        fineGrid_ = {};
    }

    // Element number x + 152 * y, for bulk access by the tests and the file writers.
    const float* data() const { return values_.data(); }

    // Row y from its first element, for the codec's row kernels (unchecked as above). The
    // writable row is handed out only to write in at once: it forgets vouchFineGrid.
    float* row(int y) {
        fineGrid_ = {};
        return values_.data() + offset(0, y);
    }
    const float* row(int y) const { return values_.data() + offset(0, y); }

    // A writer that knows every value of the region x < w, y < h to be a whole multiple of
    // 2^-14 below 2^8 in size (scalar::onFineGrid) from what it wrote them from says so
    // once they are written, and the synthesis need not read them all to find it out. Every
    // writing access above forgets it, so it can never outlive the values it was said of;
    // a copy of the plane carries it with them.
    void vouchFineGrid(int w, int h) { fineGrid_ = {w, h}; }
    bool vouchedFineGrid(int w, int h) const { return w <= fineGrid_.w && h <= fineGrid_.h; }

  private:
    static std::size_t index(int x, int y) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) {
            throw std::out_of_range("plane element outside 0..151");
        }
        return offset(x, y);
    }
    static std::size_t offset(int x, int y) {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(kSide) * y;
    }

    std::array<float, kSide * kSide> values_{};
    struct Region {
        int w = 0;
        int h = 0;
    };
    Region fineGrid_;  // of vouchFineGrid; none on a new plane, though its 0s are on it
};

// The largest region a codec command works on: a whole plane (codec_limits.h refuses more).
inline constexpr int kMaxRegionSide = Plane::kSide;

}  // namespace wavebench
