// The row kernels and the whole-level paths against the scalar reference, bit for bit,
// on every SIMD target this processor runs: random panes and planes of many sizes, words
// over the whole 32-bit range, thresholds over the whole 16-bit range, level counts 1..7.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codec/block_rows.h"
#include "codec/block_steps.h"
#include "codec/detail_rows.h"
#include "codec/multilevel.h"
#include "codec/psnr_rows.h"
#include "codec/pyramid.h"
#include "codec/restore_command.h"
#include "codec/rounded_planes.h"
#include "codec/sample_rows.h"
#include "codec/ssim_rows.h"
#include "codec/transform_command.h"
#include "colour/display_row.h"
#include "colour/rgb_split.h"
#include "colour/simd_target.h"
#include "colour/ycbcr_analysis.h"
#include "colour/ycbcr_analysis_row.h"
#include "colour/ycbcr_synthesis.h"
#include "colour/ycbcr_synthesis_row.h"
#include "hwy/targets.h"
#include "kernel_inputs.h"
#include "test_support.h"

namespace wavebench {
namespace {

using testing::anySide;
using testing::anyValue;
using testing::anyWord;
using testing::copyWords;
using testing::fillPane;
using testing::fillPlane;
using testing::sameBits;

::testing::AssertionResult samePanes(const Panes& got, const Panes& want) {
    for (PaneId id : kAllPanes) {
        const auto& a = got[id].words();
        const auto& b = want[id].words();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return ::testing::AssertionFailure()
                       << paneName(id) << " word " << i << ": " << a[i] << " instead of " << b[i];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult samePlane(const Plane& got, const Plane& want) {
    for (int i = 0; i < Plane::kSide * Plane::kSide; ++i) {
        if (!sameBits(got.data()[i], want.data()[i])) {
            return ::testing::AssertionFailure()
                   << "element " << i << ": " << got.data()[i] << " instead of " << want.data()[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class KernelTest : public ::testing::TestWithParam<std::int64_t> {
  protected:
    void SetUp() override {
        hwy::SetSupportedTargetsForTest(GetParam());
        ASSERT_EQ(simdTarget(), hwy::TargetName(GetParam()));
    }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }

    static constexpr int kRounds = 40;
};

TEST_P(KernelTest, ColourStages) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(151);
    for (int round = 0; round < kRounds; ++round) {
        Panes fast(std::uniform_int_distribution<int>(0, 40)(random) + (round % 5 == 0 ? 131 : 0),
                   std::uniform_int_distribution<int>(0, 9)(random));
        for (PaneId id : kAllPanes) fillPane(fast[id], random);
        Panes slow = fast;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(fast.width()) +
                     " x " + std::to_string(fast.height()));

        splitRgb(fast);
        scalar::splitRgb(slow);
        ASSERT_TRUE(samePanes(fast, slow)) << "split";

        // The analysis on what the split painted and on any words at all.
        analyseYCbCr(fast);
        scalar::analyseYCbCr(slow);
        ASSERT_TRUE(samePanes(fast, slow)) << "analysis of split panes";
        for (PaneId id : {PaneId::PictureR, PaneId::PictureG, PaneId::PictureB}) {
            fillPane(fast[id], random);
            copyWords(fast[id], slow[id]);
        }
        analyseYCbCr(fast);
        scalar::analyseYCbCr(slow);
        ASSERT_TRUE(samePanes(fast, slow)) << "analysis of any words";

        for (PaneId id : {PaneId::PictureY, PaneId::PictureCb, PaneId::PictureCr}) {
            fillPane(fast[id], random);
            copyWords(fast[id], slow[id]);
        }
        UnYCbCr(fast);
        scalar::UnYCbCr(slow);
        ASSERT_TRUE(samePanes(fast, slow)) << "rebuild";
    }
}

// Every pixel a split can paint, and levels beyond, through the row kernel alone.
TEST_P(KernelTest, AnalysisOfSplitLevels) {
    testing::forEachSplitRow([](const std::vector<ColourWord>& red,
                                const std::vector<ColourWord>& green,
                                const std::vector<ColourWord>& blue) {
        if (::testing::Test::HasFatalFailure()) return;  // the first difference is enough
        const std::size_t n = red.size();
        std::vector<ColourWord> fast(3 * n), slow(3 * n);
        analyseRow({red.data(), green.data(), blue.data(), fast.data(), fast.data() + n,
                    fast.data() + 2 * n},
                   n);
        scalar::analysePixels({red.data(), green.data(), blue.data(), slow.data(), slow.data() + n,
                               slow.data() + 2 * n},
                              0, n);
        ASSERT_EQ(fast, slow) << "green word " << green[0] << ", blue word " << blue[0];
    });
}

// Every Y, Cb and Cr level 0..255 through the rebuild's row kernel, and the levels just
// beyond, which send their vectors the double way: the whole-number path's ties and
// limits are all among them.
TEST_P(KernelTest, RebuildOfEveryLevel) {
    testing::checkRebuildOfLevels(-1, 256, [](bool same, int yLevel, int cbLevel) {
        EXPECT_TRUE(same) << "Y " << yLevel << ", Cb " << cbLevel;
        return same;
    });
}

TEST_P(KernelTest, BlockSteps) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(152);
    std::uniform_int_distribution<int> blocks(0, 76);
    std::uniform_int_distribution<int> anyThreshold(-32768, 32767);
    auto from = std::make_unique<Plane>();
    auto fast = std::make_unique<Plane>();
    auto slow = std::make_unique<Plane>();
    for (int round = 0; round < kRounds; ++round) {
        fillPlane(*from, random);
        fillPlane(*fast, random);
        *slow = *fast;
        const auto w = static_cast<std::int16_t>(blocks(random));
        const auto h = static_cast<std::int16_t>(blocks(random));
        const auto threshold =
            static_cast<std::int16_t>(round % 2 ? anyThreshold(random) : round % 7);
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " blocks, threshold " +
                     std::to_string(threshold));
        tolet(*from, *fast, w, h, threshold);
        scalar::tolet(*from, *slow, w, h, threshold);
        ASSERT_TRUE(samePlane(*fast, *slow)) << "tolet";
        unlet(*from, *fast, w, h);
        scalar::unlet(*from, *slow, w, h);
        ASSERT_TRUE(samePlane(*fast, *slow)) << "unlet";
    }
}

// The block step's single-precision sums, on what they are vouched for: whole multiples of
// 2^-12 below 2^10 in size, the extremes among them.
TEST_P(KernelTest, WholeBlockRows) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(157);
    constexpr int kUnits = (1 << 22) - 1;  // 2^10 in units of 2^-12, less one
    std::uniform_int_distribution<int> units(-kUnits, kUnits);
    std::uniform_int_distribution<int> kind(0, 3);
    const auto value = [&] {
        switch (kind(random)) {
            case 0:
                return static_cast<float>(units(random) % 256);
            case 1:
                return (kind(random) % 2 ? 1.0f : -1.0f) * static_cast<float>(kUnits) / 4096.0f;
            default:
                return static_cast<float>(units(random)) / 4096.0f;
        }
    };
    for (std::size_t blocks = 0; blocks <= 70; ++blocks) {
        std::vector<float> top(2 * blocks), bottom(2 * blocks);
        for (float& v : top) v = value();
        for (float& v : bottom) v = value();
        std::vector<float> fast(4 * blocks), slow(4 * blocks);
        const auto rowOf = [&](std::vector<float>& out, bool whole) {
            return AnalysisBlockRow{top.data(),
                                    bottom.data(),
                                    out.data(),
                                    out.data() + blocks,
                                    out.data() + 2 * blocks,
                                    out.data() + 3 * blocks,
                                    whole};
        };
        const float threshold = static_cast<float>(blocks % 7);
        analyseBlockRow(rowOf(fast, true), threshold, blocks);
        scalar::analyseBlocks(rowOf(slow, false), threshold, 0, blocks);
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_TRUE(sameBits(fast[i], slow[i])) << blocks << " blocks, value " << i;
        }
    }
}

TEST_P(KernelTest, MultiLevel) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(153);
    std::uniform_int_distribution<int> anyThreshold(-32768, 32767);
    auto input = std::make_unique<Plane>();
    auto fast = std::make_unique<Plane>();
    auto slow = std::make_unique<Plane>();
    for (int round = 0; round < 3 * kRounds; ++round) {
        fillPlane(*input, random);
        fillPlane(*fast, random);
        *slow = *fast;
        const auto w = static_cast<std::int16_t>(anySide(random));
        const auto h = static_cast<std::int16_t>(round % 3 ? w : anySide(random));
        const auto levelCount = static_cast<std::int16_t>(round % 7 + 1);
        const auto threshold =
            static_cast<std::int16_t>(round % 2 ? anyThreshold(random) : round % 9);
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", " +
                     std::to_string(levelCount) + " levels, threshold " +
                     std::to_string(threshold));
        ToManyWave(*input, *fast, w, h, threshold, levelCount);
        scalar::ToManyWave(*input, *slow, w, h, threshold, levelCount);
        ASSERT_TRUE(samePlane(*fast, *slow)) << "ToManyWave";
        UnManyWave(*input, *fast, w, h, levelCount);
        scalar::UnManyWave(*input, *slow, w, h, levelCount);
        ASSERT_TRUE(samePlane(*fast, *slow)) << "UnManyWave";
    }
}

TEST_P(KernelTest, CodecCommands) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(154);
    for (int round = 0; round < kRounds; ++round) {
        auto fast = testing::anyCommandBench(random, round);
        auto slow = std::make_unique<Workbench>(*fast);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(fast->panes.width()) +
                     " x " + std::to_string(fast->panes.height()));

        // The restore on planes of any values first, then on a transform's.
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        ASSERT_TRUE(samePanes(fast->panes, slow->panes)) << "restore of any planes";
        transformCommand(*fast);
        scalar::transformCommand(*slow);
        ASSERT_TRUE(samePanes(fast->panes, slow->panes)) << "transform";
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_TRUE(samePlane(fast->waves[k], slow->waves[k])) << "transform, plane " << k;
        }
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        ASSERT_TRUE(samePanes(fast->panes, slow->panes)) << "restore";
    }
}

// The transform on a picture's channels, grey words of levels 0..255, where every level
// may sum in single precision, and with one word that is not such a level, which takes
// its row (and every level above the first) the double way.
TEST_P(KernelTest, TransformOfPictureLevels) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(158);
    for (int round = 0; round < kRounds; ++round) {
        auto fast = testing::pictureLevelBench(random, round);
        auto slow = std::make_unique<Workbench>(*fast);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(fast->panes.width()) +
                     " x " + std::to_string(fast->panes.height()));
        transformCommand(*fast);
        scalar::transformCommand(*slow);
        ASSERT_TRUE(samePanes(fast->panes, slow->panes)) << "transform";
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_TRUE(samePlane(fast->waves[k], slow->waves[k])) << "plane " << k;
        }
        // What the transform vouches for is so, and it vouches wherever its pyramid read
        // levels 0..255 alone (a stray of 0 is level 0).
        const TransformRecord& record = *fast->cycle.lastTransform;
        const bool levelsAlone = round % static_cast<int>(testing::kPictureLevelStrays.size()) == 0;
        for (Channel channel : kChannels) {
            const Plane& wave = fast->wave(channel);
            ASSERT_EQ(wave.vouchedFineGrid(record.w, record.h),
                      levelsAlone && wholeLevels(record.w, record.h, record.of(channel).levelCount))
                << "plane of " << channelName(channel);
            if (!wave.vouchedFineGrid(record.w, record.h)) continue;
            for (int y = 0; y < record.h; ++y) {
                for (int x = 0; x < record.w; ++x) {
                    ASSERT_TRUE(scalar::onFineGrid(wave.at(x, y))) << x << ", " << y;
                }
            }
        }
        // Coefficients on the fine grid, which the synthesis sums in single precision.
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        ASSERT_TRUE(samePanes(fast->panes, slow->panes)) << "restore";
    }
}

// The restore on planes of values on the fine grid, to its extremes, and with one value
// off it (a half step, 256, NaN), which sends its plane the double way.
TEST_P(KernelTest, RestoreOfFineGridPlanes) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(159);
    for (int round = 0; round < kRounds; ++round) {
        auto fast = testing::fineGridBench(random, round);
        auto slow = std::make_unique<Workbench>(*fast);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(fast->panes.width()) +
                     " x " + std::to_string(fast->panes.height()));
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        ASSERT_TRUE(samePanes(fast->panes, slow->panes));
    }
}

// What a plane was vouched for (Plane::vouchFineGrid) never outlives its values: each way
// of writing a plane, after the vouch, writes values the restore must sum in double
// precision. At level 1 of one level, an average of 16.5 and three differences of 4e-7
// rebuild a top-left value that single precision keeps at 16.5, level 16 (ties to even),
// and double precision lifts to level 17, so a vouch outliving the write would show in
// the channel panes.
TEST_P(KernelTest, VouchForgottenByEveryWriter) {
    using Writer = void (*)(Plane & plane, int x, int y, float value);
    struct WriterCase {
        const char* name;
        Writer write;
    };
    static constexpr std::array<WriterCase, 4> kWriters = {{
        {"set", [](Plane& plane, int x, int y, float value) { plane.set(x, y, value); }},
        {"set unchecked",
         [](Plane& plane, int x, int y, float value) { plane.setUnchecked(x, y, value); }},
        {"writable row", [](Plane& plane, int x, int y, float value) { plane.row(y)[x] = value; }},
        {"copy written",
         [](Plane& plane, int x, int y, float value) {
             auto copy = std::make_unique<Plane>(plane);
             copy->set(x, y, value);
             plane = *copy;
         }},
    }};
    constexpr int kSide = 64;  // level 1's rows fill whole vectors of every target
    for (const WriterCase& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        auto fast = std::make_unique<Workbench>();
        fast->panes = Panes(kSide, kSide);
        for (Channel channel : kChannels) {
            fast->settings[channel] = {"0", "1"};
            Plane& wave = fast->wave(channel);
            wave = Plane{};
            wave.set(0, 0, 16.5f);
            wave.vouchFineGrid(kSide, kSide);  // so it is: every value is 0 but one
            ASSERT_TRUE(wave.vouchedFineGrid(kSide, kSide));
            for (auto [x, y] : {std::pair{kSide / 2, 0}, {0, kSide / 2}, {kSide / 2, kSide / 2}}) {
                writer.write(wave, x, y, 4e-7f);
            }
            ASSERT_FALSE(wave.vouchedFineGrid(kSide, kSide));
        }
        auto slow = std::make_unique<Workbench>(*fast);
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        ASSERT_TRUE(samePanes(fast->panes, slow->panes));
        ASSERT_EQ(slow->panes[PaneId::PictureY].point(0, 0), greyWord(17));
    }
}

// A copy carries the vouch with the values; a new plane, the general path of the
// transform (a side that is no multiple of 2^count) and a workbench rebuilt from a
// coefficient file vouch for nothing.
TEST_P(KernelTest, VouchTravelsWithItsValues) {
    const auto transformedLevels = [](int w, int h) {
        auto bench = std::make_unique<Workbench>();
        bench->panes = Panes(w, h);
        for (Channel channel : kChannels) {
            Pane& pane = bench->panes[componentPane(channel)];
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) pane.pset(x, y, greyWord((3 * x + 5 * y) % 256));
            }
        }
        bench->cycle.picture = PictureExtent{w, h};
        transformCommand(*bench);
        return bench;
    };
    const auto bench = transformedLevels(64, 64);
    const Plane& wave = bench->wave(Channel::Y);
    ASSERT_TRUE(wave.vouchedFineGrid(64, 64));
    EXPECT_FALSE(wave.vouchedFineGrid(65, 64));
    EXPECT_TRUE(std::make_unique<Plane>(wave)->vouchedFineGrid(64, 64)) << "copy";
    EXPECT_FALSE(std::make_unique<Plane>()->vouchedFineGrid(64, 64)) << "new plane";

    auto rebuilt = std::make_unique<Workbench>();
    rebuildFromPlanes(*rebuilt, roundedPlanes(*bench));
    EXPECT_FALSE(rebuilt->wave(Channel::Y).vouchedFineGrid(64, 64)) << "coefficient file";

    EXPECT_FALSE(transformedLevels(63, 64)->wave(Channel::Y).vouchedFineGrid(1, 1))
        << "general path";
}

// The conversions between words and values on rows of every length, so that every
// vector width meets a tail, with values beyond every fast range.
TEST_P(KernelTest, SampleRows) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(155);
    for (std::size_t length = 0; length <= 70; ++length) {
        std::vector<ColourWord> words(length);
        std::vector<float> values(length);
        for (ColourWord& word : words) word = anyWord(random);
        for (float& value : values) value = anyValue(random);
        SCOPED_TRACE("length " + std::to_string(length));

        std::vector<float> samples(length), samplesWant(length);
        ASSERT_EQ(greySampleRow(words.data(), samples.data(), length),
                  std::all_of(words.begin(), words.end(), scalar::isLowGreyWord));
        scalar::greySamples(words.data(), samplesWant.data(), 0, length);
        for (std::size_t x = 0; x < length; ++x) ASSERT_TRUE(sameBits(samples[x], samplesWant[x]));
        // A picture's channel row, with one word beyond level 255 in odd lengths.
        std::vector<ColourWord> low(length);
        for (std::size_t x = 0; x < length; ++x) low[x] = greyWord(anyWord(random) & 0xFF);
        if (length % 2 == 1) low[length / 2] = greyWord(256);
        ASSERT_EQ(greySampleRow(low.data(), samples.data(), length), length % 2 == 0);

        // Values on the fine grid, one of them replaced by any value at all in odd lengths.
        std::vector<float> fine(length);
        for (std::size_t x = 0; x < length; ++x) {
            fine[x] = static_cast<float>(anyWord(random) % (1 << 22)) / 16384.0f;
        }
        if (length % 2 == 1) fine[length / 2] = values[length / 2];
        bool fineWant = true;
        for (float value : fine) fineWant = fineWant && scalar::onFineGrid(value);
        ASSERT_EQ(fineGridRow(fine.data(), length), fineWant);
        ASSERT_EQ(fineGridRow(values.data(), length),
                  std::all_of(values.begin(), values.end(),
                              [](float value) { return scalar::onFineGrid(value); }));

        std::vector<ColourWord> shown(length), shownWant(length);
        coefficientWordRow(values.data(), shown.data(), length);
        scalar::coefficientWords(values.data(), shownWant.data(), 0, length);
        ASSERT_EQ(shown, shownWant);

        // What the synthesis leaves: values held within 16..234, NaN, and 0 where it
        // does not write.
        std::vector<float> rebuilt(length);
        for (std::size_t x = 0; x < length; ++x) {
            rebuilt[x] = x % 5 == 0 ? 0.0f : scalar::heldInWorkingRange(values[x]);
        }
        std::vector<std::int32_t> levels(length), levelsWant(length);
        restoredLevelRow(rebuilt.data(), levels.data(), shown.data(), length);
        scalar::restoredLevels(rebuilt.data(), levelsWant.data(), shownWant.data(), 0, length);
        ASSERT_EQ(levels, levelsWant);
        ASSERT_EQ(shown, shownWant);
    }
}

TEST_P(KernelTest, DisplayRows) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(156);
    for (std::size_t length = 0; length <= 70; ++length) {
        std::vector<ColourWord> words(length);
        for (ColourWord& word : words) word = anyWord(random);
        // The turning points of the rule among them: -256, -255, -1, 0, 2^24 - 1, 2^24.
        constexpr std::array<ColourWord, 6> kTurns = {-256, -255, -1, 0, 0xFFFFFF, 0x1000000};
        for (std::size_t x = 0; x < length && x < kTurns.size(); ++x) words[x] = kTurns[x];
        std::vector<std::uint32_t> pixels(length), want(length);
        displayRow(words.data(), pixels.data(), length);
        scalar::displayPixels(words.data(), want.data(), 0, length);
        ASSERT_EQ(pixels, want) << "length " << length;
    }
}

// SSIM's window sums on rows of every length, so that every vector width meets a tail:
// levels 0..255 and their products, as SSIM's fields hold, and weights that sum to 1.
TEST_P(KernelTest, SsimWindowSums) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(157);
    std::uniform_int_distribution<int> level(0, 255);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    SsimTaps weights{};
    double total = 0.0;
    for (double& weight : weights) total += weight = share(random);
    for (double& weight : weights) weight /= total;
    for (std::size_t length = 0; length <= 70; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::vector<std::vector<double>> field(kSsimTaps, std::vector<double>(length + kSsimTaps));
        for (auto& row : field) {
            for (double& value : row) value = static_cast<double>(level(random)) * level(random);
        }
        SsimWindowRows rows{};
        for (int k = 0; k < kSsimTaps; ++k) rows[k] = field[k].data();
        std::vector<double> sums(length), want(length);
        windowColumnSumRow(rows, weights, sums.data(), length);
        scalar::windowColumnSums(rows, weights, want.data(), 0, length);
        for (std::size_t c = 0; c < length; ++c) ASSERT_TRUE(sameBits(sums[c], want[c])) << c;
        windowRowSumRow(field[0].data(), weights, sums.data(), length);
        scalar::windowRowSums(field[0].data(), weights, want.data(), 0, length);
        for (std::size_t c = 0; c < length; ++c) ASSERT_TRUE(sameBits(sums[c], want[c])) << c;

        // A block of map rows: each row's sums as the one-row reference makes them.
        std::vector<std::vector<double>> blockField(
            kSsimTaps + kSsimRowsAtOnce - 1, std::vector<double>(length + kSsimTaps));
        for (auto& row : blockField) {
            for (double& value : row) value = static_cast<double>(level(random)) * level(random);
        }
        SsimBlockRows blockRows{};
        for (std::size_t i = 0; i < blockRows.size(); ++i) blockRows[i] = blockField[i].data();
        std::vector<std::vector<double>> blockSums(kSsimRowsAtOnce, std::vector<double>(length));
        SsimBlockSums sumRows{};
        for (int m = 0; m < kSsimRowsAtOnce; ++m) sumRows[m] = blockSums[m].data();
        windowColumnSumBlock(blockRows, weights, sumRows, length);
        for (int m = 0; m < kSsimRowsAtOnce; ++m) {
            for (int k = 0; k < kSsimTaps; ++k) rows[k] = blockField[m + k].data();
            scalar::windowColumnSums(rows, weights, want.data(), 0, length);
            for (std::size_t c = 0; c < length; ++c) {
                ASSERT_TRUE(sameBits(blockSums[m][c], want[c])) << "row " << m << " column " << c;
            }
        }
    }
}

// The threshold's counts and the values it left, on rows of every length: values of every
// kind, half of them zeros of either sign, as a thresholded plane has them.
TEST_P(KernelTest, DetailRows) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(158);
    const auto detailValue = [&random] {
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0:
                return 0.0f;
            case 1:
                return -0.0f;
            default:
                return anyValue(random);
        }
    };
    for (std::size_t length = 0; length <= 70; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::vector<float> before(length), after(length);
        for (std::size_t x = 0; x < length; ++x) {
            before[x] = detailValue();
            after[x] = x % 3 == 0 ? before[x] : detailValue();
        }
        DetailTally want;
        scalar::detailTally(before.data(), after.data(), 0, length, want);
        const DetailTally tally = detailTallyRow(before.data(), after.data(), length);
        ASSERT_EQ(tally.zeroed, want.zeroed);
        ASSERT_EQ(tally.dropped, want.dropped);

        std::vector<float> taken(length), takenWant(length);
        const std::size_t count = nonzeroValueRow(after.data(), taken.data(), length);
        ASSERT_EQ(count, scalar::nonzeroValues(after.data(), 0, length, takenWant.data(), 0));
        for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(sameBits(taken[i], takenWant[i])) << i;

        // The same of whole numbers: the entropy's rounded coefficients.
        std::vector<std::int32_t> words(length), kept(length), keptWant(length);
        for (std::size_t x = 0; x < length; ++x) words[x] = x % 2 == 0 ? 0 : anyWord(random);
        const std::size_t wordCount = nonzeroWordRow(words.data(), kept.data(), length);
        ASSERT_EQ(wordCount, scalar::nonzeroValues(words.data(), 0, length, keptWant.data(), 0));
        kept.resize(wordCount);
        keptWant.resize(wordCount);
        ASSERT_EQ(kept, keptWant);
    }
}

// PSNR's sums on rows of every length, words of every kind on both sides, with the plain
// and the limited range.
TEST_P(KernelTest, PsnrRows) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(159);
    for (const auto& [low, high] : {std::pair{0, 255}, std::pair{kWorkingLow, kWorkingHigh}}) {
        for (std::size_t length = 0; length <= 70; ++length) {
            SCOPED_TRACE("length " + std::to_string(length) + ", low " + std::to_string(low));
            std::vector<ColourWord> source(length), rebuilt(length);
            for (ColourWord& word : source) word = anyWord(random);
            for (ColourWord& word : rebuilt) word = anyWord(random);
            ColourSquares want{};
            scalar::squaredDifferences(source.data(), rebuilt.data(), 0, length, low, high, want);
            ASSERT_EQ(squaredDifferenceRow(source.data(), rebuilt.data(), length, low, high),
                      want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, KernelTest,
                         ::testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                             return std::string(hwy::TargetName(info.param));
                         });

}  // namespace
}  // namespace wavebench
