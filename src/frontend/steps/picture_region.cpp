/*
 * Parses a region option, works out how much of a picture has to be decoded for it, and cuts the
 * region from the decoded pixels. decodedSide is meant for use before loading and regionOf after
 * it; both need the same region, or the decoded square may not reach the cut.
 */
#include "frontend/steps/picture_region.h"

#include <algorithm>
#include <charconv>

#include "colour/pane.h"
#include "frontend/steps/usage.h"

namespace wavebench {

namespace {

// from_chars skips no blanks and takes no plus sign. The end test refuses "12px", the error test
// refuses a number too large for int, and the last test refuses "-3", which parses.
bool readCoordinate(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

PictureRegion parseRegion(std::string_view text, const std::string& option) {
    if (text == "centre" || text == "center") return {PictureRegion::Place::Centre, 0, 0};
    // The split is at the first comma, so "1,2,3" fails on its second half, "2,3".
    const std::size_t comma = text.find(',');
    PictureRegion region;
    if (comma != std::string_view::npos && readCoordinate(text.substr(0, comma), region.x) &&
        readCoordinate(text.substr(comma + 1), region.y)) {
        return region;
    }
    throw UsageError(option + ": \"" + std::string(text) +
                     "\" is not X,Y (the region's top-left, whole pixels from 0) or centre");
}

int decodedSide(std::optional<PictureRegion> region) {
    if (!region) return Pane::kSide;
    // The centre depends on the picture's full size, which is not known before decoding.
    if (region->place == PictureRegion::Place::Centre) return kWholePicture;
    const int farther = std::max(region->x, region->y);
    // Comparing against the difference keeps farther + Pane::kSide from overflowing int. With a
    // side of 128, region 300,40 needs a square of 428.
    return farther > kWholePicture - Pane::kSide ? kWholePicture : farther + Pane::kSide;
}

Picture regionOf(const Picture& picture, PictureRegion region) {
    const int width = std::min(picture.width, Pane::kSide);
    const int height = std::min(picture.height, Pane::kSide);
    // Room is how far the cut can move; it is 0 where the picture is no larger than a pane, which
    // pins the cut to the edge.
    const int roomX = picture.width - width;
    const int roomY = picture.height - height;
    const bool centre = region.place == PictureRegion::Place::Centre;
    // For a width of 301 and a side of 128 the room is 173: the centre starts at 86, and x = 250
    // is pulled back to 173. Only the upper end is limited, so x and y must not be negative, as
    // parseRegion ensures.
    const int left = centre ? roomX / 2 : std::min(region.x, roomX);
    const int top = centre ? roomY / 2 : std::min(region.y, roomY);
    Picture cut{width, height, {}};
    cut.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = top; y < top + height; ++y) {
        // The pixels must lie row by row, picture.width to a row. The cast comes before the
        // product so that the offset is not computed in int.
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        cut.pixels.insert(cut.pixels.end(), row + left, row + left + width);
    }
    return cut;
}

}  // namespace wavebench
