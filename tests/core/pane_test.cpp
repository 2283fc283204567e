/*
 * Checks what a pane shows and accepts at its limits: background where nothing was drawn, -1 and
 * no write outside the area, and sides of 0 to 32767 for a set of panes. The PaneTest cases work
 * on single panes, the PanesTest ones on the whole set, the last of them by running the split on
 * it.
 */
#include "colour/pane.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "colour/panes.h"
#include "colour/rgb_split.h"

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

// Neither word is a plain 24-bit colour, so a mask or a limit in pset or point would change them.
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
    // 4 and 3 are the sizes themselves, one past the last column and row; the last pair holds the
    // ends of the 16-bit range.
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
    // The fourth point falls outside the three columns and is dropped; the empty picture
    // afterwards leaves no trace of the first.
    EXPECT_EQ(pane.point(0, 0), 1);
    EXPECT_EQ(pane.point(2, 0), 3);
    EXPECT_EQ(pane.point(0, 1), kBackground);
    pane.setPicture(Picture{});
    EXPECT_EQ(pane.point(0, 0), kBackground);
}

// A pane keeps the size it was built with; only a whole Panes can be replaced.
static_assert(!std::is_copy_assignable_v<Pane> && !std::is_move_assignable_v<Pane>);

struct PanesSize {
    int width;
    int height;
};

TEST(PanesTest, RefusesSidesOutsideTheCursorRange) {
    for (const PanesSize size :
         {PanesSize{-1, 5}, PanesSize{5, -1}, PanesSize{32768, 0}, PanesSize{0, 32768}}) {
        EXPECT_THROW(Panes(size.width, size.height), PaneSizeError)
            << size.width << " x " << size.height;
    }
    // The other side is 0, so even the longest side makes panes without points.
    for (const PanesSize size : {PanesSize{0, 0}, PanesSize{32767, 0}, PanesSize{0, 32767}}) {
        const Panes panes(size.width, size.height);
        EXPECT_EQ(panes.width(), size.width);
        EXPECT_EQ(panes.height(), size.height);
    }
}

TEST(PanesTest, AssigningReplacesEveryPaneAtOnce) {
    Panes panes(3, 2);
    panes = Panes(5, 4);
    for (PaneId id : kAllPanes) {
        EXPECT_EQ(panes[id].width(), 5) << paneName(id);
        EXPECT_EQ(panes[id].height(), 4) << paneName(id);
    }
}

// At the widest side the 16-bit column bound, round16(32767 - 1), still reaches the last
// column.
TEST(PanesTest, WidestSideIsWalkedToTheLastColumn) {
    Panes panes(Panes::kMaxSide, 1);
    panes[PaneId::Picture1].pset(Panes::kMaxSide - 1, 0, 0x102030);
    // Red is the low byte, 0x30, and blue keeps its place in the third byte.
    splitRgb(panes);
    EXPECT_EQ(panes[PaneId::PictureR].point(Panes::kMaxSide - 1, 0), 0x30);
    EXPECT_EQ(panes[PaneId::PictureB].point(Panes::kMaxSide - 1, 0), 0x10 * 65536);
}

}  // namespace
}  // namespace wavebench
