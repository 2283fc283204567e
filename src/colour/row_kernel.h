#pragma once

// Exports a row kernel compiled for every SIMD target and defines the plain function that
// runs the best target's (in the HWY_ONCE part of a kernel file):
//
//   WAVEBENCH_ROW_KERNEL(SplitRowLanes, splitRow, (const SplitRow& row, std::size_t count),
//                        (row, count))
//
// WAVEBENCH_ROW_KERNEL_GIVING(bool, ...) does the same for a kernel that gives a result.
//
// A kernel takes its row struct by reference, as the plain function does: a copy made on
// the way in reads the struct back in 16-byte pieces just after the caller wrote it a
// pointer at a time, which the processor cannot forward from its stores, and the call
// waits for them every time (a tenth to a fifth of the full cycle, when the kernels took
// copies).
// It then copies the struct into a local of its own, which the compiler reads a field at
// a time into registers: Highway's vector stores may alias anything, so fields read
// through the reference would be read again after every store.
#define WAVEBENCH_ROW_KERNEL_GIVING(result, kernel, function, parameters, arguments) \
    namespace wavebench {                                                            \
    HWY_EXPORT(kernel);                                                              \
    result function parameters {                                                     \
        return HWY_DYNAMIC_DISPATCH(kernel) arguments;                               \
    }                                                                                \
    }
#define WAVEBENCH_ROW_KERNEL(kernel, function, parameters, arguments) \
    WAVEBENCH_ROW_KERNEL_GIVING(void, kernel, function, parameters, arguments)
