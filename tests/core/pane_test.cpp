#include "colour/pane.h"

#include <gtest/gtest.h>

namespace wavebench {
namespace {

constexpr ColourWord kBackground = 0x00F0F0F0;

TEST(PaneTest, NewAndClearedPanesShowTheBackground) {
    Pane pane(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pane.point(x, y), kBackground) << x << "," << y;
    }
    pane.pset(1, 1, 0x123456);
    EXPECT_EQ(pane.point(1, 1), 0x123456);
    pane.cls();
    EXPECT_EQ(pane.point(1, 1), kBackground);
}

TEST(PaneTest, ReadsBackAnyWord) {
    Pane pane(2, 2);
    pane.pset(0, 0, -255);
    pane.pset(1, 0, 0x7FFFFFFF);
    EXPECT_EQ(pane.point(0, 0), -255);
    EXPECT_EQ(pane.point(1, 0), 0x7FFFFFFF);
}

TEST(PaneTest, OutsideReadsMinusOne) {
    Pane pane(4, 3);
    const Pane before = pane;
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-32768, 32767}}) {
        EXPECT_EQ(pane.point(x, y), -1) << x << "," << y;
        pane.pset(x, y, 0x112233);
    }
    EXPECT_EQ(pane, before);
}

TEST(PaneTest, PictureCutAtTheArea) {
    Pane pane(3, 3);
    Picture picture{4, 1, {1, 2, 3, 4}};
    pane.setPicture(picture);
    EXPECT_EQ(pane.point(0, 0), 1);
    EXPECT_EQ(pane.point(2, 0), 3);
    EXPECT_EQ(pane.point(0, 1), kBackground);
    pane.setPicture(Picture{});
    EXPECT_EQ(pane.point(0, 0), kBackground);
}

}  // namespace
}  // namespace wavebench
