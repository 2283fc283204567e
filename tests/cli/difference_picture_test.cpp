/*
 * Checks the picture of differences between a source and a rebuilt pane: the largest absolute
 * difference per channel, the one factor that amplifies all three channels, and the amplified
 * pixels. Each case changes a single pixel of two otherwise equal panes, so that pixel alone
 * decides the result.
 */
#include "frontend/lesson/difference_picture.h"

#include <gtest/gtest.h>

namespace wavebench {
namespace {

TEST(DifferencePictureTest, FactorFollowsLargest) {
    struct Case {
        ColourWord source, rebuilt;  // at (3, 2); every other pixel agrees
        std::array<int, 3> largest;
        int factor;
        ColourWord shown;  // the amplified difference at (3, 2)
    };
    // The factor is 255 divided by the largest of the three channel differences, rounded down and
    // at most 64. Equal panes leave nothing to divide by, and the factor is then 1.
    const std::vector<Case> cases = {
        // 255 / 5 = 51: red 5 -> 255, blue 2 -> 102.
        {colourWord(100, 50, 30), colourWord(95, 50, 32), {5, 0, 2}, 51, colourWord(255, 0, 102)},
        // 255 / 100 = 2.55, rounded down to 2.
        {colourWord(200, 20, 20), colourWord(100, 30, 20), {100, 10, 0}, 2, colourWord(200, 20, 0)},
        // A single level off would give 255; held at the cap.
        {colourWord(10, 10, 10), colourWord(10, 11, 10), {0, 1, 0}, 64, colourWord(0, 64, 0)},
        {colourWord(0, 0, 0), colourWord(255, 200, 0), {255, 200, 0}, 1, colourWord(255, 200, 0)},
        {colourWord(7, 8, 9), colourWord(7, 8, 9), {0, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        Pane source;
        Pane rebuilt;
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                source.pset(x, y, colourWord(120, 60, 30));
                rebuilt.pset(x, y, colourWord(120, 60, 30));
            }
        }
        source.pset(3, 2, c.source);
        rebuilt.pset(3, 2, c.rebuilt);
        const DifferencePicture diff = differencePicture(source, rebuilt);
        EXPECT_EQ(diff.largest, c.largest) << c.factor;
        EXPECT_EQ(diff.factor, c.factor);
        EXPECT_EQ(diff.pane.point(3, 2), c.shown) << std::hex << diff.pane.point(3, 2);
        // (2, 3) is the changed pixel with x and y swapped, so mixed-up coordinates would show
        // here.
        EXPECT_EQ(diff.pane.point(2, 3), 0);
        EXPECT_EQ(diff.pane.width(), 128);
    }
}

}  // namespace
}  // namespace wavebench
