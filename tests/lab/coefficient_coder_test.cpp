#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "codec/lab/coefficient_coder.h"
#include "lab_pictures.h"

namespace wavebench::lab {
namespace {

// Indices shaped as a w x h plane's pyramid would be, each band filled by `value`.
template <typename Value>
PictureIndices shaped(int w, int h, int levels, Value value) {
    PictureIndices indices;
    for (ChannelIndices& channel : indices) {
        for (const Band& band : emptyPyramid(w, h, Wavelet::Irreversible97, levels).bands) {
            IndexBand coded{
                band.level, band.orientation, band.values.width, band.values.height, {}};
            for (std::size_t i = 0; i < band.values.values.size(); ++i) {
                coded.values.push_back(value(band));
            }
            channel.push_back(std::move(coded));
        }
    }
    return indices;
}

PictureIndices emptied(PictureIndices indices) {
    for (ChannelIndices& channel : indices) {
        for (IndexBand& band : channel) std::fill(band.values.begin(), band.values.end(), 0);
    }
    return indices;
}

void expectRoundTrip(const PictureIndices& indices) {
    const std::vector<std::uint8_t> data = encodeIndices(indices);
    PictureIndices decoded = emptied(indices);
    decodeIndices(data, decoded);
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t b = 0; b < indices[c].size(); ++b) {
            ASSERT_EQ(decoded[c][b].values, indices[c][b].values)
                << "channel " << c << " band " << b << "; " << testing::seedNote();
        }
    }
}

// Laplacian indices, larger in the coarse bands as a photograph's are.
TEST(CoefficientCoder, RoundTripsPhotographLikeIndices) {
    std::mt19937 random = testing::seededGenerator(51);
    for (auto [w, h] : {std::pair{128, 128}, std::pair{33, 17}, std::pair{1, 1}, std::pair{2, 9}}) {
        const int levels = std::min(5, maxLevels(w, h));
        expectRoundTrip(shaped(w, h, levels, [&](const Band& band) {
            std::exponential_distribution<double> size(2.0 / (1 + band.level * band.level));
            std::bernoulli_distribution negative(0.5);
            const auto v = static_cast<std::int32_t>(std::floor(size(random)));
            return negative(random) ? -v : v;
        }));
    }
}

// The extremes: every index 0, every index at the limit of either sign, and a
// checkerboard of the two limits in the averages (whose prediction differences reach
// 2^29).
TEST(CoefficientCoder, RoundTripsTheExtremes) {
    constexpr std::int32_t kLimit = 1 << 28;
    expectRoundTrip(shaped(40, 24, 3, [](const Band&) { return 0; }));
    expectRoundTrip(shaped(40, 24, 3, [](const Band&) { return kLimit; }));
    expectRoundTrip(shaped(40, 24, 3, [](const Band&) { return -kLimit; }));
    int flip = 0;
    expectRoundTrip(shaped(40, 24, 3, [&](const Band&) { return ++flip % 2 ? kLimit : -kLimit; }));
}

TEST(CoefficientCoder, RefusesIndicesBeyondItsLimit) {
    EXPECT_THROW(encodeIndices(shaped(8, 8, 2, [](const Band&) { return (1 << 28) + 1; })),
                 CoderError);
}

// All 0 costs almost nothing: the zero model learns within a few dozen places.
TEST(CoefficientCoder, ZerosCostAlmostNothing) {
    EXPECT_LT(encodeIndices(shaped(128, 128, 5, [](const Band&) { return 0; })).size(), 40u);
}

// Random bytes decode to some indices or are refused, never more.
TEST(CoefficientCoder, AnyDataDecodesOrIsRefused) {
    std::mt19937 random = testing::seededGenerator(52);
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<std::uint8_t> data(static_cast<std::size_t>(1 + trial * 7));
        for (auto& b : data) b = static_cast<std::uint8_t>(byte(random));
        PictureIndices shape = shaped(32, 32, 3, [](const Band&) { return 0; });
        try {
            decodeIndices(data, shape);
        } catch (const CoderError&) {
            ++refused;
        }
    }
    RecordProperty("refused", refused);
}

}  // namespace
}  // namespace wavebench::lab
