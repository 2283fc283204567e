#pragma once

#include <stdexcept>
#include <vector>

#include "colour/pane.h"

namespace wavebench {

// Structural similarity of a rebuilt colour pane against the source (Wang, Bovik, Sheikh
// and Simoncelli, "Image quality assessment: from error visibility to structural
// similarity", IEEE Trans. Image Processing 13, 2004), per colour on the 0..255 levels of
// red, green and blue, and the mean of the three. It is scikit-image's
// structural_similarity(source, rebuilt, channel_axis=-1, gaussian_weights=True,
// sigma=1.5, use_sample_covariance=False, data_range=255), to rounding.
//
// For one colour, x the source levels and y the rebuilt ones, at every pixel:
//   G       an 11 x 11 Gaussian window, sigma 1.5: the weights exp(-k^2 / (2 sigma^2)),
//           k = -5..5, divided by their sum, applied down the columns, then along the rows
//   mx, my  = G*x, G*y                       local means
//   vx, vy  = G*(x x) - mx^2, G*(y y) - my^2 local variances (population, not sample)
//   vxy     = G*(x y) - mx my                local covariance
//   S       = (2 mx my + C1)(2 vxy + C2) / ((mx^2 + my^2 + C1)(vx + vy + C2))
//   with C1 = (0.01 L)^2, C2 = (0.03 L)^2 and L = 255 (the paper's K1, K2 and L).
// The figure is the mean of S over the pixels whose window lies wholly inside the pane,
// all but the outer 5 rows and columns: scikit-image fills the windows that reach past
// the border by mirroring the pane and then leaves those pixels out, so the filling never
// counts.
//
// 1 where the panes agree; lower as means, contrast or structure part; below 0 where the
// detail is inverted.
struct Ssim {
    double red, green, blue, mean;
};

// Two panes of different sizes, or smaller than one window.
class SsimError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

inline constexpr int kSsimWindow = 11;

// The source's half of the arithmetic, which every rebuild of one picture shares: for each
// colour the window means mx and G*(x x) over the map's pixels. A sweep makes it once for
// a picture and compares each of its settings' rebuilds with it; the figure is the same
// bits either way, as the same sums are made in the same order.
class SsimSource {
  public:
    // At least 11 x 11, else SsimError.
    explicit SsimSource(const Pane& source);

    const Pane& pane() const { return pane_; }
    // The colour's mx (field 0) or G*(x x) (field 1), a map row after another.
    const double* means(int colour, int field) const;

  private:
    Pane pane_;
    std::vector<double> means_;
};

// Both panes must have one size, at least 11 x 11, else SsimError.
Ssim colourSsim(const Pane& source, const Pane& rebuilt);
Ssim colourSsim(const SsimSource& source, const Pane& rebuilt);

}  // namespace wavebench
