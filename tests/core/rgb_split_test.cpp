/*
 * Checks that the split takes the source word of Picture1 apart and paints each colour into its
 * own pane, with the level held to 16..234 and left in its own byte position. The table drives
 * single pixels through a 1 x 1 set of panes, mostly at and just past the limits. A separate test
 * uses a larger area to check that each pixel lands at its own place.
 */
#include "colour/rgb_split.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wavebench {
namespace {

// The expected words are already shifted: red as it is, green times 256, blue times 65536.
struct SplitCase {
    const char* name;
    ColourWord source;  // 0x00BBGGRR
    ColourWord red, green, blue;
};

std::ostream& operator<<(std::ostream& out, const SplitCase& c) {
    return out << c.name;
}

class RgbSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RgbSplitTest, PaintsHeldPureColours) {
    const SplitCase& c = GetParam();
    Panes panes(1, 1);
    panes[PaneId::Picture1].pset(0, 0, c.source);
    splitRgb(panes);
    EXPECT_EQ(panes[PaneId::PictureR].point(0, 0), c.red);
    EXPECT_EQ(panes[PaneId::PictureG].point(0, 0), c.green);
    EXPECT_EQ(panes[PaneId::PictureB].point(0, 0), c.blue);
}

// In the first row 0x00C08040 holds red 0x40 = 64, green 0x80 = 128 and blue 0xC0 = 192, all
// inside the limits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RgbSplitTest,
    ::testing::Values(SplitCase{"r64_g128_b192", 0x00C08040, 64, 128 * 256, 192 * 65536},
                      SplitCase{"white", 0x00FFFFFF, 234, 234 * 256, 234 * 65536},
                      SplitCase{"black", 0x00000000, 16, 16 * 256, 16 * 65536},
                      SplitCase{"limits_pass", 0x0010EA10, 16, 234 * 256, 16 * 65536},
                      SplitCase{"limits_pass_swapped", 0x00EA10EA, 234, 16 * 256, 234 * 65536},
                      SplitCase{"r15_g235_b15", 0x000FEB0F, 16, 234 * 256, 16 * 65536},
                      SplitCase{"r235_g15_b235", 0x00EB0FEB, 234, 16 * 256, 234 * 65536},
                      // A negative word gives levels of at most 0 (-1 mod 256 = -1).
                      SplitCase{"negative_word", -1, 16, 16 * 256, 16 * 65536},
                      // A non-zero high byte lands in blue: 0x01000000 has blue level 256.
                      SplitCase{"high_byte", 0x01000000, 16, 16 * 256, 234 * 65536},
                      SplitCase{"background", 0x00F0F0F0, 234, 234 * 256, 234 * 65536}),
    [](const auto& info) { return std::string(info.param.name); });

// The area is wider than high and red varies with x, green with y, so swapped coordinates or a
// wrong row length would show. The levels 20..24, 30..32 and 40 lie inside the limits and come
// through unchanged.
TEST(RgbSplitTest, OverwritesEveryPixelOfTheArea) {
    Panes panes(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            panes[PaneId::Picture1].pset(x, y, colourWord(20 + x, 30 + y, 40));
    }
    splitRgb(panes);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(panes[PaneId::PictureR].point(x, y), 20 + x);
            EXPECT_EQ(panes[PaneId::PictureG].point(x, y), (30 + y) * 256);
            EXPECT_EQ(panes[PaneId::PictureB].point(x, y), 40 * 65536);
        }
    }
}

}  // namespace
}  // namespace wavebench
