#include "colour/grey_level.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace wavebench {
namespace {

// The integer path of the grey reads must give what the double division gives, for grey
// words and for every other word alike.
std::vector<ColourWord> sampleWords() {
    std::vector<ColourWord> words = {std::numeric_limits<ColourWord>::min(),
                                     std::numeric_limits<ColourWord>::max(), 0, 1, -1};
    for (std::int32_t level = -kGreyLevelLimit; level <= kGreyLevelLimit; ++level) {
        for (std::int32_t offset : {-1, 0, 1, 32896, 32897}) {
            const std::int64_t word = std::int64_t{level} * kGreyUnit + offset;
            if (word >= std::numeric_limits<ColourWord>::min() &&
                word <= std::numeric_limits<ColourWord>::max()) {
                words.push_back(static_cast<ColourWord>(word));
            }
        }
    }
    // A sweep over the whole range: colours, background, coefficients, anything.
    for (std::int64_t word = std::numeric_limits<ColourWord>::min();
         word <= std::numeric_limits<ColourWord>::max(); word += 9973) {
        words.push_back(static_cast<ColourWord>(word));
    }
    return words;
}

TEST(GreyLevelTest, LevelIsTheRoundedQuotient) {
    for (ColourWord word : sampleWords()) {
        ASSERT_EQ(greyLevelOf(word), round32(word / 65793.0)) << word;
    }
}

TEST(GreyLevelTest, SampleIsTheQuotientBits) {
    for (ColourWord word : sampleWords()) {
        const float want = static_cast<float>(word / 65793.0);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(greySampleOf(word)),
                  std::bit_cast<std::uint32_t>(want))
            << word;
    }
}

// Hand-worked: level 200 reads back as 200; one more than grey 200 is 200.0000152 and
// rounds to 200; halfway between 0 and 1 (32896.5 would be, 32897 is just past) gives 1.
TEST(GreyLevelTest, HandWorkedWords) {
    EXPECT_EQ(greyLevelOf(200 * 65793), 200);
    EXPECT_EQ(greyLevelOf(200 * 65793 + 1), 200);
    EXPECT_EQ(greyLevelOf(32896), 0);
    EXPECT_EQ(greyLevelOf(32897), 1);
    EXPECT_EQ(greyLevelOf(-234 * 65793), -234);
    EXPECT_EQ(greySampleOf(255), static_cast<float>(255 / 65793.0));
}

}  // namespace
}  // namespace wavebench
