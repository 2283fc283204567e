#include "codec/coefficient_views.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "codec/commands.h"
#include "colour/grey_level.h"

namespace wavebench {
namespace {

using Rows = std::array<std::array<float, 5>, 4>;
using Levels = std::array<std::array<int, 5>, 4>;

// A hand-made plane, as one level of a 4 x 4 transform lays it out: averages top-left,
// right-hand differences top-right, lower ones bottom-left (all dropped), diagonal ones
// bottom-right. Column 4 lies beyond the blocks of a 5-wide region.
// clang-format off
constexpr Rows kPlane = {{
    {10, 20,  2, -4, 99},
    {30, 50,  0,  1, 99},
    { 0,  0, -3,  3, 99},
    { 0,  0,  0, 1.5f, 99},
}};
// The same transform at threshold 0: the zeros above were these before it. (2, 1) and
// (0, 3) were 0 already; the other zeros were dropped.
constexpr Rows kBefore = {{
    {10, 20,  2, -4, 99},
    {30, 50,  0,  1, 99},
    { 1, -1.5f, -3,  3, 99},
    { 0, 0.5f, 1, 1.5f, 99},
}};
// clang-format on

enum class View { Magnitude, KeptDropped };

struct ViewRow {
    const char* name;
    View view;
    int w, levelCount;
    Levels expected;  // grey levels; columns past w unused
};

// Magnitude: averages 10..50 over 0..255 (20 -> 63.75 -> 64, 30 -> 127.5 -> 128); each
// detail quadrant by its largest size (right-hand 4, diagonal 3; 2 / 4 -> 127.5 -> 128).
// With two levels the 1 x 1 quadrants of level 2 are each their own largest: white.
// clang-format off
const std::array<ViewRow, 6> kViews = {{
    {"magnitude_one_level", View::Magnitude, 4, 1, {{
        {  0,  64, 128, 255},
        {128, 255,   0,  64},
        {  0,   0, 255, 255},
        {  0,   0,   0, 128}}}},
    {"magnitude_two_levels", View::Magnitude, 4, 2, {{
        {255, 255, 128, 255},
        {255, 255,   0,  64},
        {  0,   0, 255, 255},
        {  0,   0,   0, 128}}}},
    {"magnitude_column_beyond_blocks", View::Magnitude, 5, 1, {{
        {  0,  64, 128, 255, 0},
        {128, 255,   0,  64, 0},
        {  0,   0, 255, 255, 0},
        {  0,   0,   0, 128, 0}}}},
    // Kept 224, dropped 40, 0 before the threshold 88, averages 128, outside 0.
    {"kept_dropped", View::KeptDropped, 4, 1, {{
        {128, 128, 224, 224},
        {128, 128,  88, 224},
        { 40,  40, 224, 224},
        { 88,  40,  40, 224}}}},
    {"kept_dropped_two_levels", View::KeptDropped, 4, 2, {{
        {128, 224, 224, 224},
        {224, 224,  88, 224},
        { 40,  40, 224, 224},
        { 88,  40,  40, 224}}}},
    {"kept_dropped_column_beyond_blocks", View::KeptDropped, 5, 1, {{
        {128, 128, 224, 224, 0},
        {128, 128,  88, 224, 0},
        { 40,  40, 224, 224, 0},
        { 88,  40,  40, 224, 0}}}},
}};
// clang-format on

class CoefficientViewTest : public ::testing::TestWithParam<ViewRow> {};

TEST_P(CoefficientViewTest, GreyLevelsOfAHandMadePlane) {
    const ViewRow& row = GetParam();
    Plane wave;
    Plane before;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            wave.set(x, y, kPlane[y][x]);
            before.set(x, y, kBefore[y][x]);
        }
    }
    const Pane view = row.view == View::Magnitude
                          ? magnitudeView(wave, row.w, 4, row.levelCount)
                          : keptDroppedView(wave, before, row.w, 4, row.levelCount);
    ASSERT_EQ(view.width(), row.w);
    ASSERT_EQ(view.height(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < row.w; ++x) {
            EXPECT_EQ(view.point(x, y), greyWord(row.expected[y][x]))
                << "(" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, CoefficientViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoefficientViewTest, AveragesOfOneValue) {
    Plane wave;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) wave.set(x, y, 7.0f);
    }
    EXPECT_EQ(magnitudeView(wave, 4, 4, 1).point(1, 1), greyWord(255));
    EXPECT_EQ(magnitudeView(Plane{}, 4, 4, 1).point(1, 1), greyWord(0));
}

// Whether the pane shows the plane decides if a view is drawn at all: after the transform
// it does, after a clearing or before any transform it does not.
TEST(CoefficientViewTest, ShowsCoefficientsOnlyWhileThePaneHoldsThem) {
    Workbench bench;
    showPicture(bench, {128, 128, std::vector<ColourWord>(128 * 128, colourWord(200, 40, 90))});
    const Pane& shown = bench.panes[PaneId::PictureWY];
    EXPECT_FALSE(showsCoefficients(shown, bench.wave(Channel::Y), 128, 128));
    for (Command c : {Command::Split, Command::YCbCr, Command::Transform}) runCommand(bench, c);
    EXPECT_TRUE(showsCoefficients(shown, bench.wave(Channel::Y), 128, 128));
    EXPECT_FALSE(showsCoefficients(shown, bench.wave(Channel::Cr), 128, 128));
    EXPECT_FALSE(showsCoefficients(shown, bench.wave(Channel::Y), 64, 128));
    runCommand(bench, Command::Clear);
    EXPECT_FALSE(showsCoefficients(shown, bench.wave(Channel::Y), 128, 128));
}

}  // namespace
}  // namespace wavebench
