#pragma once

// Which part of a larger picture the cycle sees. The panes hold a 128 x 128 corner of what
// they load, its top-left; a photograph's corner is often sky or a black border, so the
// twin and Python can cut another region out first.

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "colour/picture.h"

namespace wavebench {

struct PictureRegion {
    enum class Place { At, Centre };
    Place place = Place::At;
    int x = 0;  // the region's top-left in the picture, in pixels (Place::At)
    int y = 0;

    bool operator==(const PictureRegion&) const = default;
};

// Reads "X,Y" (whole numbers of pixels, 0 or more) or "centre" ("center" too) for the
// option named `option`. Throws UsageError.
PictureRegion parseRegion(std::string_view text, const std::string& option = "--region");

// The part of the picture a pane's side wide and high (the whole width or height where the
// picture is smaller) at the region: the centre's top-left rounds down, and a region past
// the right or bottom edge is moved left or up until it fits, so the cut is always as large
// as the picture allows.
Picture regionOf(const Picture& picture, PictureRegion region);

// The side of the top-left square a picture's loader decodes for the region to be cut out
// of it: a pane's side without a region (the corner alone), the whole picture for the
// centre, else as far as the region reaches.
inline constexpr int kWholePicture = std::numeric_limits<int>::max();
int decodedSide(std::optional<PictureRegion> region);

}  // namespace wavebench
