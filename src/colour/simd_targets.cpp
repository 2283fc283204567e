// Which of Highway's SIMD targets this processor runs, for the row kernels' dispatch.
// Highway's own library answers the same question, but loading it measures its timer in
// a static initialiser, some 5 ms at every start of every program that links the core;
// the kernels need only this much of it, so the core answers it here and does not link
// the library.
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hwy/base.h"
#include "hwy/highway.h"
#include "hwy/targets.h"

// Written for Highway 1.0.3's headers; configuring checks it first (highway_version.cmake)
// and says what to do, this stops a build that skipped that check.
static_assert(
    HWY_MAJOR == 1 && HWY_MINOR == 0 && HWY_PATCH == 3,
    "simd_targets.cpp defines Highway 1.0.3's target detection: see highway_version.cmake");

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

namespace hwy {

namespace {

#if HWY_ARCH_X86
constexpr bool bit(std::uint32_t word, int n) {
    return ((word >> n) & 1u) != 0;
}

// The targets as Highway defines them: each needs every feature of the ones below it
// and its own, and the operating system must save the wider registers.
std::int64_t detectedTargets() {
    std::int64_t targets = HWY_ENABLED_BASELINE | HWY_SCALAR | HWY_EMU128;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return targets;
    const std::uint32_t features1 = c;
    unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    std::uint32_t features7 = 0;
    if (maxLeaf >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        features7 = b;
    }
    std::uint32_t extended = 0;
    if (__get_cpuid(0x80000001u, &a, &b, &c, &d)) extended = c;

    const bool ssse3 = bit(features1, 9);
    const bool sse4 = ssse3 && bit(features1, 19) && bit(features1, 20) && bit(features1, 1) &&
                      bit(features1, 25);  // SSE4.1, SSE4.2, CLMUL, AES
    if (ssse3) targets |= HWY_SSSE3;
    if (sse4) targets |= HWY_SSE4;

    // The wider registers need the operating system's consent (OSXSAVE, then XCR0).
    if (!bit(features1, 27)) return targets;
    std::uint32_t xcr0 = 0, xcr0High = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
    const bool ymm = (xcr0 & 0x6) == 0x6;
    const bool zmm = ymm && (xcr0 & 0xE0) == 0xE0;
    const bool avx2 = sse4 && ymm && bit(features1, 28) && bit(features1, 12) &&
                      bit(features1, 29) && bit(features1, 22) &&  // AVX, FMA, F16C, MOVBE
                      bit(features7, 5) && bit(features7, 3) && bit(features7, 8) &&  // AVX2, BMI
                      bit(extended, 5);                                               // LZCNT
    const bool avx3 = avx2 && zmm && bit(features7, 16) && bit(features7, 17) &&
                      bit(features7, 30) && bit(features7, 31);  // AVX-512 F, DQ, BW, VL
    if (avx2) targets |= HWY_AVX2;
    if (avx3) targets |= HWY_AVX3;
    return targets;
}
#else
// Elsewhere the kernels are built for what the compiler may assume.
std::int64_t detectedTargets() {
    return HWY_ENABLED_BASELINE | HWY_SCALAR | HWY_EMU128 | HWY_STATIC_TARGET;
}
#endif

std::atomic<std::int64_t> disabled{0};
std::atomic<std::int64_t> forTest{0};

}  // namespace

ChosenTarget& GetChosenTarget() {
    static ChosenTarget chosen;
    return chosen;
}

std::int64_t SupportedTargets() {
    static const std::int64_t detected = detectedTargets();
    std::int64_t targets = forTest.load() != 0 ? forTest.load() : detected;
    targets &= ~disabled.load();
    // There is always one target to call.
    return targets != 0 ? targets : HWY_STATIC_TARGET;
}

void DisableTargets(std::int64_t disabledTargets) {
    // The baseline cannot be left: the compiler may use it anywhere.
    disabled.store(disabledTargets & ~HWY_ENABLED_BASELINE);
    GetChosenTarget().DeInit();
}

void SetSupportedTargetsForTest(std::int64_t targets) {
    forTest.store(targets);
    GetChosenTarget().DeInit();
}

HWY_NORETURN void HWY_FORMAT(3, 4) Abort(const char* file, int line, const char* format, ...) {
    std::fprintf(stderr, "Highway abort at %s:%d: ", file, line);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace hwy
