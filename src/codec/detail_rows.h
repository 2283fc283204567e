#pragma once

#include <cstddef>
#include <cstdint>

namespace wavebench {

// What a row of detail coefficients tells of a threshold: positions the threshold left at
// 0, and of those the ones that were not 0 before it.
struct DetailTally {
    std::int64_t zeroed = 0;
    std::int64_t dropped = 0;
};

namespace scalar {

// The reference the kernels are tested against, and their tails.
inline void detailTally(const float* before, const float* after, std::size_t from, std::size_t to,
                        DetailTally& tally) {
    for (std::size_t x = from; x < to; ++x) {
        tally.zeroed += after[x] == 0.0f;
        tally.dropped += after[x] == 0.0f && before[x] != 0.0f;
    }
}

// Appends the values (floats, or the entropy's whole numbers) that are not 0 to `out` from
// position `at`, in order; gives the position after the last.
template <class T>
std::size_t nonzeroValues(const T* values, std::size_t from, std::size_t to, T* out,
                          std::size_t at) {
    for (std::size_t x = from; x < to; ++x) {
        if (values[x] != T{0}) out[at++] = values[x];
    }
    return at;
}

}  // namespace scalar

// The first count positions of a row on the best SIMD target the processor has.
DetailTally detailTallyRow(const float* before, const float* after, std::size_t count);
// out has room for count values; gives how many it took.
std::size_t nonzeroValueRow(const float* values, float* out, std::size_t count);
std::size_t nonzeroWordRow(const std::int32_t* words, std::int32_t* out, std::size_t count);

}  // namespace wavebench
