// The WebAssembly build's row kernels (the *_wasm.cpp files) and the whole-level paths
// against the scalar reference, bit for bit, under node: the inputs and stages of
// tests/core/kernels_test.cpp, which checks Highway's targets natively (there is no
// GoogleTest for WebAssembly, so the checks count their own failures).
//
//   node kernels_wasm_test.js [SEED]
//
// The seed is printed; given, it replays a run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codec/block_rows.h"
#include "codec/block_steps.h"
#include "codec/multilevel.h"
#include "codec/restore_command.h"
#include "codec/sample_rows.h"
#include "codec/transform_command.h"
#include "colour/display_row.h"
#include "colour/rgb_split.h"
#include "colour/ycbcr_analysis.h"
#include "colour/ycbcr_analysis_row.h"
#include "colour/ycbcr_synthesis.h"
#include "colour/ycbcr_synthesis_row.h"
#include "kernel_inputs.h"
#include "test_support.h"

namespace wavebench {
namespace {

using namespace testing;

int failures = 0;

// Records a difference with what ran and where; false so that a case can stop there.
bool agree(bool same, const std::string& what) {
    if (!same) {
        ++failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
    return same;
}

std::string differingPane(const Panes& got, const Panes& want) {
    for (PaneId id : kAllPanes) {
        const auto& a = got[id].words();
        const auto& b = want[id].words();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return std::string(paneName(id)) + " word " + std::to_string(i) + ": " +
                       std::to_string(a[i]) + " instead of " + std::to_string(b[i]);
            }
        }
    }
    return {};
}
bool samePanes(const Panes& got, const Panes& want, const std::string& what) {
    const std::string difference = differingPane(got, want);
    return agree(difference.empty(), what + ", " + difference);
}

bool samePlane(const Plane& got, const Plane& want, const std::string& what) {
    for (int i = 0; i < Plane::kSide * Plane::kSide; ++i) {
        if (!sameBits(got.data()[i], want.data()[i])) {
            return agree(false, what + ", element " + std::to_string(i) + ": " +
                                    std::to_string(got.data()[i]) + " instead of " +
                                    std::to_string(want.data()[i]));
        }
    }
    return true;
}
// The three channels' planes of two workbenches.
bool sameWaves(const Workbench& got, const Workbench& want, const std::string& what) {
    for (std::size_t k = 0; k < 3; ++k) {
        if (!samePlane(got.waves[k], want.waves[k], what + ", plane " + std::to_string(k))) {
            return false;
        }
    }
    return true;
}

constexpr int kRounds = 40;

void colourStages() {
    std::mt19937 random = seededGenerator(151);
    for (int round = 0; round < kRounds; ++round) {
        Panes fast(std::uniform_int_distribution<int>(0, 40)(random) + (round % 5 == 0 ? 131 : 0),
                   std::uniform_int_distribution<int>(0, 9)(random));
        for (PaneId id : kAllPanes) fillPane(fast[id], random);
        Panes slow = fast;
        const std::string where = "round " + std::to_string(round) + ", " +
                                  std::to_string(fast.width()) + " x " +
                                  std::to_string(fast.height());
        splitRgb(fast);
        scalar::splitRgb(slow);
        if (!samePanes(fast, slow, "split, " + where)) return;

        // The analysis on what the split painted and on any words at all.
        analyseYCbCr(fast);
        scalar::analyseYCbCr(slow);
        if (!samePanes(fast, slow, "analysis of split panes, " + where)) return;
        for (PaneId id : {PaneId::PictureR, PaneId::PictureG, PaneId::PictureB}) {
            fillPane(fast[id], random);
            copyWords(fast[id], slow[id]);
        }
        analyseYCbCr(fast);
        scalar::analyseYCbCr(slow);
        if (!samePanes(fast, slow, "analysis of any words, " + where)) return;

        for (PaneId id : {PaneId::PictureY, PaneId::PictureCb, PaneId::PictureCr}) {
            fillPane(fast[id], random);
            copyWords(fast[id], slow[id]);
        }
        UnYCbCr(fast);
        scalar::UnYCbCr(slow);
        if (!samePanes(fast, slow, "rebuild, " + where)) return;
    }
}

// Every pixel a split can paint, and levels beyond, through the row kernel alone.
void analysisOfSplitLevels() {
    bool differed = false;  // the first difference is enough
    forEachSplitRow([&](const std::vector<ColourWord>& red, const std::vector<ColourWord>& green,
                        const std::vector<ColourWord>& blue) {
        if (differed) return;
        const std::size_t n = red.size();
        std::vector<ColourWord> fast(3 * n), slow(3 * n);
        analyseRow({red.data(), green.data(), blue.data(), fast.data(), fast.data() + n,
                    fast.data() + 2 * n},
                   n);
        scalar::analysePixels({red.data(), green.data(), blue.data(), slow.data(), slow.data() + n,
                               slow.data() + 2 * n},
                              0, n);
        differed = !agree(fast == slow, "analysis of split levels, green word " +
                                            std::to_string(green[0]) + ", blue word " +
                                            std::to_string(blue[0]));
    });
}

// Every triple of levels 0..255 through the rebuild's row kernel: the single-precision
// path is exact only by the argument beside it, which this checks level for level, with
// the guard's both sides (15 and 16, 234 and 235).
void rebuildOfEveryLevel() {
    checkRebuildOfLevels(0, 255, [](bool same, int yLevel, int cbLevel) {
        return agree(same, "rebuild of Y " + std::to_string(yLevel) + ", Cb " +
                               std::to_string(cbLevel) + ", every Cr");
    });
}

void blockSteps() {
    std::mt19937 random = seededGenerator(152);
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
        const std::string where = std::to_string(w) + " x " + std::to_string(h) +
                                  " blocks, threshold " + std::to_string(threshold);
        tolet(*from, *fast, w, h, threshold);
        scalar::tolet(*from, *slow, w, h, threshold);
        if (!samePlane(*fast, *slow, "tolet, " + where)) return;
        unlet(*from, *fast, w, h);
        scalar::unlet(*from, *slow, w, h);
        if (!samePlane(*fast, *slow, "unlet, " + where)) return;
    }
}

void multiLevel() {
    std::mt19937 random = seededGenerator(153);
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
        const std::string where = std::to_string(w) + " x " + std::to_string(h) + ", " +
                                  std::to_string(levelCount) + " levels, threshold " +
                                  std::to_string(threshold);
        ToManyWave(*input, *fast, w, h, threshold, levelCount);
        scalar::ToManyWave(*input, *slow, w, h, threshold, levelCount);
        if (!samePlane(*fast, *slow, "ToManyWave, " + where)) return;
        UnManyWave(*input, *fast, w, h, levelCount);
        scalar::UnManyWave(*input, *slow, w, h, levelCount);
        if (!samePlane(*fast, *slow, "UnManyWave, " + where)) return;
    }
}

void codecCommands() {
    std::mt19937 random = seededGenerator(154);
    for (int round = 0; round < kRounds; ++round) {
        auto fast = anyCommandBench(random, round);
        auto slow = std::make_unique<Workbench>(*fast);
        const std::string where = "round " + std::to_string(round) + ", " +
                                  std::to_string(fast->panes.width()) + " x " +
                                  std::to_string(fast->panes.height());

        // The restore on planes of any values first, then on a transform's.
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        if (!samePanes(fast->panes, slow->panes, "restore of any planes, " + where)) return;
        transformCommand(*fast);
        scalar::transformCommand(*slow);
        if (!samePanes(fast->panes, slow->panes, "transform, " + where)) return;
        if (!sameWaves(*fast, *slow, "transform, " + where)) return;
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        if (!samePanes(fast->panes, slow->panes, "restore, " + where)) return;
    }
}

// The single-precision sums on what they are exact for: a transform of a picture's levels
// (the transform vouches for its planes) and its restore, and a restore of planes on the
// fine grid that nothing vouched for, so it looks at them.
void wholeLevelPaths() {
    std::mt19937 random = seededGenerator(158);
    for (int round = 0; round < kRounds; ++round) {
        auto fast = pictureLevelBench(random, round);
        auto slow = std::make_unique<Workbench>(*fast);
        const std::string where = "round " + std::to_string(round);
        transformCommand(*fast);
        scalar::transformCommand(*slow);
        if (!sameWaves(*fast, *slow, "transform of levels, " + where)) return;
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        if (!samePanes(fast->panes, slow->panes, "restore of levels, " + where)) return;
    }
    for (int round = 0; round < kRounds; ++round) {
        auto fast = fineGridBench(random, round);
        auto slow = std::make_unique<Workbench>(*fast);
        restoreCommand(*fast);
        scalar::restoreCommand(*slow);
        if (!samePanes(fast->panes, slow->panes,
                       "restore of fine-grid planes, round " + std::to_string(round))) {
            return;
        }
    }
}

// The conversions between words and values, and the display rule, on rows of every
// length, so that the vectors meet every tail, with values beyond every fast range.
void rows() {
    std::mt19937 random = seededGenerator(155);
    for (std::size_t length = 0; length <= 70; ++length) {
        const std::string where = "length " + std::to_string(length);
        std::vector<ColourWord> words(length);
        std::vector<float> values(length);
        for (ColourWord& word : words) word = anyWord(random);
        for (float& value : values) value = anyValue(random);

        std::vector<float> samples(length), samplesWant(length);
        const bool lowLevels = greySampleRow(words.data(), samples.data(), length);
        if (!agree(lowLevels == std::all_of(words.begin(), words.end(), scalar::isLowGreyWord),
                   "grey samples' levels 0..255, " + where)) {
            return;
        }
        scalar::greySamples(words.data(), samplesWant.data(), 0, length);
        for (std::size_t x = 0; x < length; ++x) {
            if (!agree(sameBits(samples[x], samplesWant[x]), "grey samples, " + where)) return;
        }
        // A picture's channel row, with one word beyond level 255 in odd lengths.
        std::vector<ColourWord> low(length);
        for (std::size_t x = 0; x < length; ++x) low[x] = greyWord(anyWord(random) & 0xFF);
        if (length % 2 == 1) low[length / 2] = greyWord(256);
        if (!agree(greySampleRow(low.data(), samples.data(), length) == (length % 2 == 0),
                   "a channel row's levels 0..255, " + where)) {
            return;
        }

        // Values on the fine grid, one of them replaced by any value at all in odd lengths.
        std::vector<float> fine(length);
        for (std::size_t x = 0; x < length; ++x) {
            fine[x] = static_cast<float>(anyWord(random) % (1 << 22)) / 16384.0f;
        }
        if (length % 2 == 1) fine[length / 2] = values[length / 2];
        const auto onGrid = [](const std::vector<float>& row) {
            return std::all_of(row.begin(), row.end(),
                               [](float value) { return scalar::onFineGrid(value); });
        };
        if (!agree(fineGridRow(fine.data(), length) == onGrid(fine) &&
                       fineGridRow(values.data(), length) == onGrid(values),
                   "fine grid, " + where)) {
            return;
        }

        std::vector<ColourWord> shown(length), shownWant(length);
        coefficientWordRow(values.data(), shown.data(), length);
        scalar::coefficientWords(values.data(), shownWant.data(), 0, length);
        if (!agree(shown == shownWant, "coefficient words, " + where)) return;

        // What the synthesis leaves: values held within 16..234, NaN, and 0 where it
        // does not write.
        std::vector<float> rebuilt(length);
        for (std::size_t x = 0; x < length; ++x) {
            rebuilt[x] = x % 5 == 0 ? 0.0f : scalar::heldInWorkingRange(values[x]);
        }
        std::vector<std::int32_t> levels(length), levelsWant(length);
        restoredLevelRow(rebuilt.data(), levels.data(), shown.data(), length);
        scalar::restoredLevels(rebuilt.data(), levelsWant.data(), shownWant.data(), 0, length);
        if (!agree(levels == levelsWant && shown == shownWant, "restored levels, " + where)) return;

        // The turning points of the display rule among the words.
        constexpr std::array<ColourWord, 6> kTurns = {-256, -255, -1, 0, 0xFFFFFF, 0x1000000};
        for (std::size_t x = 0; x < length && x < kTurns.size(); ++x) words[x] = kTurns[x];
        std::vector<std::uint32_t> pixels(length), pixelsWant(length);
        displayRow(words.data(), pixels.data(), length);
        scalar::displayPixels(words.data(), pixelsWant.data(), 0, length);
        if (!agree(pixels == pixelsWant, "display, " + where)) return;
    }
}

// Rows of small values with one value at the edge of the rounding's shortcut (below 2^22
// in size) or beyond it, at every place of two vectors and the tail: one such value must
// send its whole vector, and no other, the exact way.
void roundingEdges() {
    const float kEdges[] = {4194303.5f,
                            4194304.0f,
                            -4194303.5f,
                            -4194304.0f,
                            8388609.0f,
                            2147483648.0f,
                            -2147483904.0f,
                            1e-40f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    constexpr std::size_t kLength = 19;
    for (const float edge : kEdges) {
        for (std::size_t at = 0; at < kLength; ++at) {
            std::vector<float> values(kLength);
            for (std::size_t x = 0; x < kLength; ++x) values[x] = static_cast<float>(x) * 13.25f;
            values[at] = edge;
            const std::string where = "value " + std::to_string(edge) + " at " + std::to_string(at);
            std::vector<ColourWord> shown(kLength), shownWant(kLength);
            coefficientWordRow(values.data(), shown.data(), kLength);
            scalar::coefficientWords(values.data(), shownWant.data(), 0, kLength);
            if (!agree(shown == shownWant, "coefficient words, " + where)) return;
            std::vector<std::int32_t> levels(kLength), levelsWant(kLength);
            restoredLevelRow(values.data(), levels.data(), shown.data(), kLength);
            scalar::restoredLevels(values.data(), levelsWant.data(), shownWant.data(), 0, kLength);
            if (!agree(levels == levelsWant && shown == shownWant, "restored levels, " + where))
                return;
        }
    }
}

}  // namespace
}  // namespace wavebench

int main(int argc, char** argv) {
    // Node's environment does not reach the module's, so the seed comes as an argument.
    if (argc > 1) setenv("WAVEBENCH_SEED", argv[1], 1);
    std::printf("seed %u (replay with: node kernels_wasm_test.js %u)\n",
                wavebench::testing::testSeed(), wavebench::testing::testSeed());
    const std::pair<const char*, void (*)()> kCases[] = {
        {"colour stages", wavebench::colourStages},
        {"analysis of split levels", wavebench::analysisOfSplitLevels},
        {"rebuild of every level", wavebench::rebuildOfEveryLevel},
        {"block steps", wavebench::blockSteps},
        {"multi-level", wavebench::multiLevel},
        {"codec commands", wavebench::codecCommands},
        {"whole-level paths", wavebench::wholeLevelPaths},
        {"sample and display rows", wavebench::rows},
        {"rounding's edges", wavebench::roundingEdges},
    };
    for (const auto& [name, run] : kCases) {
        const int before = wavebench::failures;
        run();
        std::printf("%s %s\n", wavebench::failures == before ? "ok  " : "FAIL", name);
    }
    if (wavebench::failures != 0) {
        std::printf("%d kernel checks differ from the scalar reference\n", wavebench::failures);
        return 1;
    }
    std::printf("the WebAssembly kernels equal the scalar reference\n");
    return 0;
}
