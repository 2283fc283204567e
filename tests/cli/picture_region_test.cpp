// The region of a larger picture the cycle sees: where it is cut, and which texts name it.

#include <gtest/gtest.h>

#include "frontend/steps/picture_region.h"
#include "frontend/steps/usage.h"

namespace {

using wavebench::parseRegion;
using wavebench::Picture;
using wavebench::PictureRegion;
using wavebench::regionOf;
using wavebench::UsageError;
using Place = PictureRegion::Place;

// A picture whose every word is its own position, so a cut tells where it came from.
Picture numbered(int width, int height) {
    // Row by row: in a picture 300 wide, the word at (40, 30) is 30 * 300 + 40 = 9040.
    Picture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) picture.pixels.push_back(i);
    return picture;
}

struct CutCase {
    const char* name;
    int width, height;
    PictureRegion region;
    int left, top, cutWidth, cutHeight;  // what the cut must be
};

class RegionCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(RegionCutTest, CutsThePixelsThere) {
    const CutCase& c = GetParam();
    const Picture picture = numbered(c.width, c.height);
    const Picture cut = regionOf(picture, c.region);
    // The sizes are asserted first, as the loops below index both pictures by them.
    ASSERT_EQ(cut.width, c.cutWidth);
    ASSERT_EQ(cut.height, c.cutHeight);
    ASSERT_EQ(cut.pixels.size(), static_cast<std::size_t>(c.cutWidth) * c.cutHeight);
    for (int y = 0; y < cut.height; ++y) {
        for (int x = 0; x < cut.width; ++x) {
            ASSERT_EQ(cut.at(x, y), picture.at(c.left + x, c.top + y)) << x << "," << y;
        }
    }
}

// A cut is at most 128 a side and each axis is settled by itself. In 300 x 200 the last left is
// 300 - 128 = 172 and the last top 200 - 128 = 72, so 250,150 is pulled back to 172,72, while
// 10,500 keeps its 10. The centre is half of those, 86 and 36. A side shorter than 128 is taken
// whole from 0, whatever was asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionCutTest,
    ::testing::Values(
        CutCase{"Corner", 300, 200, {Place::At, 0, 0}, 0, 0, 128, 128},
        CutCase{"Inside", 300, 200, {Place::At, 40, 30}, 40, 30, 128, 128},
        CutCase{"LastThatFits", 300, 200, {Place::At, 172, 72}, 172, 72, 128, 128},
        CutCase{"Centre", 300, 200, {Place::Centre, 0, 0}, 86, 36, 128, 128},
        // The centre's top-left rounds down: 173 / 2 and 73 / 2.
        CutCase{"CentreOfOddSizes", 301, 201, {Place::Centre, 0, 0}, 86, 36, 128, 128},
        CutCase{"CentreOneOver", 129, 131, {Place::Centre, 0, 0}, 0, 1, 128, 128},
        CutCase{"PastBothEdges", 300, 200, {Place::At, 250, 150}, 172, 72, 128, 128},
        CutCase{"PastTheBottomOnly", 300, 200, {Place::At, 10, 500}, 10, 72, 128, 128},
        CutCase{"FarPastTheEdge",
                300,
                200,
                {Place::At, 2'000'000'000, 2'000'000'000},
                172,
                72,
                128,
                128},
        CutCase{"SmallerThanAPane", 48, 40, {Place::At, 5, 5}, 0, 0, 48, 40},
        CutCase{"SmallerThanAPaneCentre", 48, 40, {Place::Centre, 0, 0}, 0, 0, 48, 40},
        CutCase{"LowerThanAPane", 200, 60, {Place::At, 30, 10}, 30, 0, 128, 60},
        CutCase{"ExactlyAPane", 128, 128, {Place::Centre, 0, 0}, 0, 0, 128, 128}),
    [](const auto& info) { return std::string(info.param.name); });

// The region counts only when read is true; refused texts leave it at its default.
struct TextCase {
    const char* text;
    bool read;
    PictureRegion region;
};

class RegionTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RegionTextTest, ReadsOrRefuses) {
    const TextCase& c = GetParam();
    if (c.read) {
        EXPECT_EQ(parseRegion(c.text), c.region);
        return;
    }
    try {
        // Returning from here is the failure: ADD_FAILURE records it without throwing, so the
        // handler runs only for a refusal.
        parseRegion(c.text);
        ADD_FAILURE() << "read \"" << c.text << "\"";
    } catch (const UsageError& error) {
        // The whole message is compared, so the refused text must be quoted in it unchanged, even
        // when it is empty.
        EXPECT_EQ(std::string(error.what()), "--region: \"" + std::string(c.text) +
                                                 "\" is not X,Y (the region's top-left, whole "
                                                 "pixels from 0) or centre");
    }
}

// No name generator here, since texts such as "40,30" are not valid test names; the cases are
// numbered instead. Signs, blanks, fractions and a third number are refused, and 99999999999, too
// large for a 32-bit int, is refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegionTextTest,
    ::testing::Values(TextCase{"0,0", true, {Place::At, 0, 0}},
                      TextCase{"40,30", true, {Place::At, 40, 30}},
                      TextCase{"centre", true, {Place::Centre, 0, 0}},
                      TextCase{"center", true, {Place::Centre, 0, 0}}, TextCase{"", false, {}},
                      TextCase{"40", false, {}}, TextCase{"40,", false, {}},
                      TextCase{",30", false, {}}, TextCase{"-1,30", false, {}},
                      TextCase{"40,30,2", false, {}}, TextCase{" 40,30", false, {}},
                      TextCase{"4.5,30", false, {}}, TextCase{"99999999999,0", false, {}},
                      TextCase{"middle", false, {}}));

}  // namespace
