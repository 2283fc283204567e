// Row kernels between pane words and plane values: grey words to samples, coefficients
// to words, rebuilt samples to levels and grey words.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each further target, so the path has to
// lead back to this very file.
#define HWY_TARGET_INCLUDE "codec/sample_rows_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "codec/sample_rows.h"
#include "colour/row_kernel.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {

// The float kernels work on whole vectors of floats.
using Floats = hn::ScalableTag<float>;
using Words = hn::RebindToSigned<Floats>;

// A vector of grey words gives its levels exactly, which as floats are the samples;
// any other vector is divided in double precision.
bool GreySampleRowLanes(const ColourWord* words, float* samples, std::size_t count) {
    const Floats df;
    const Words di;
    bool lowLevels = true;
    ForEachVector(
        di, count,
        [&](std::size_t x) HWY_ATTR {
            const auto word = hn::LoadU(di, words + x);
            if (HWY_LIKELY(LowGreyWords(di, word))) {
                // A low grey word is its level times kGreyUnit, and its lowest byte is that level,
                // so a mask does the work of a division.
                hn::StoreU(hn::ConvertTo(df, hn::And(word, hn::Set(di, 0xFF))), df, samples + x);
                return;
            }
            // One such vector settles the answer for the whole row, even if its levels still turn
            // out exact below: callers take true as a promise of 0..255.
            lowLevels = false;
            hn::Vec<Words> levels;
            if (GreyLevelsOfGreyWords(di, word, levels)) {
                hn::StoreU(hn::ConvertTo(df, levels), df, samples + x);
            } else {
                // Only this vector's lanes go through the slow path; the next vector starts again
                // with the quick test.
                scalar::greySamples(words, samples, x, x + hn::Lanes(di));
            }
        },
        [&](std::size_t x) {
            for (std::size_t tail = x; tail < count; ++tail) {
                lowLevels = lowLevels && scalar::isLowGreyWord(words[tail]);
            }
            scalar::greySamples(words, samples, x, count);
        });
    return lowLevels;
}

// Rounds a row of coefficients to the integers that serve directly as colour words. The vector
// rounding has to agree with the tail's round32, or a pixel's colour would depend on its place in
// the row.
void CoefficientWordRowLanes(const float* values, ColourWord* words, std::size_t count) {
    const Floats df;
    const Words di;
    ForEachVector(
        df, count,
        [&](std::size_t x)
            HWY_ATTR { hn::StoreU(Round32OfFloats(df, hn::LoadU(df, values + x)), di, words + x); },
        [&](std::size_t x) { scalar::coefficientWords(values, words, x, count); });
}

bool FineGridRowLanes(const float* values, std::size_t count) {
    const Floats df;
    const auto size = hn::Set(df, 256.0f);
    const auto shift = hn::Set(df, 768.0f);
    // Starts with every lane true and is only ever narrowed, so an empty row counts as fine.
    auto fine = hn::FirstN(df, hn::Lanes(df));
    ForEachVector(
        df, count,
        [&](std::size_t x) HWY_ATTR {
            const auto value = hn::LoadU(df, values + x);
            // Sizes below 256 keep the sum between 512 and 1024, where floats are 2^-14 apart. A
            // value of 2^-16 gives 768 after rounding, then 0, and so fails; NaN fails both
            // comparisons. The addition and subtraction must not be folded together, or every
            // value would pass the second test.
            fine = hn::And(fine, hn::And(hn::Abs(value) < size,
                                         hn::Sub(hn::Add(value, shift), shift) == value));
        },
        [&](std::size_t x) {
            for (std::size_t tail = x; tail < count; ++tail) {
                // Clearing all lanes lets one bad tail value fail the row through the same final
                // test.
                if (!scalar::onFineGrid(values[tail])) fine = hn::FirstN(df, 0);
            }
        });
    return hn::AllTrue(df, fine);
}

void RestoredLevelRowLanes(const float* samples, std::int32_t* levels, ColourWord* words,
                           std::size_t count) {
    const Floats df;
    const Words di;
    const auto low = hn::Set(di, kWorkingLow);
    const auto unit = hn::Set(di, kGreyUnit);
    ForEachVector(
        df, count,
        [&](std::size_t x) HWY_ATTR {
            // Rounding comes before the limit, and the word is made from the limited level, so
            // both outputs agree: a sample of 0 gives level kWorkingLow and that level's grey
            // word.
            const auto level = hn::Max(Round32OfFloats(df, hn::LoadU(df, samples + x)), low);
            hn::StoreU(level, di, levels + x);
            hn::StoreU(hn::Mul(level, unit), di, words + x);
        },
        [&](std::size_t x) { scalar::restoredLevels(samples, levels, words, x, count); });
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
// The code above is compiled once per target, but this block in a single pass, so each public
// function is defined just once. The GIVING form is for kernels that return a result.
WAVEBENCH_ROW_KERNEL_GIVING(bool, GreySampleRowLanes, greySampleRow,
                            (const ColourWord* words, float* samples, std::size_t count),
                            (words, samples, count))
WAVEBENCH_ROW_KERNEL(CoefficientWordRowLanes, coefficientWordRow,
                     (const float* values, ColourWord* words, std::size_t count),
                     (values, words, count))
WAVEBENCH_ROW_KERNEL_GIVING(bool, FineGridRowLanes, fineGridRow,
                            (const float* values, std::size_t count), (values, count))
WAVEBENCH_ROW_KERNEL(RestoredLevelRowLanes, restoredLevelRow,
                     (const float* samples, std::int32_t* levels, ColourWord* words,
                      std::size_t count),
                     (samples, levels, words, count))
#endif
