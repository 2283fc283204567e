/*
 * Compiled once per SIMD target, each copy returning its own target bit, so a call through the
 * dispatch tells which target the kernels get; limiting it masks off the better bits.
 */
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "colour/simd_target.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "colour/simd_target.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {
std::int64_t CompiledTarget() {
    return HWY_TARGET;
}
}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace wavebench {
HWY_EXPORT(CompiledTarget);

std::string_view simdTarget() {
    return hwy::TargetName(HWY_DYNAMIC_DISPATCH(CompiledTarget)());
}

bool limitSimdTarget(std::string_view name) {
    // Highway's targets are bits, the better ones the lower.
    for (std::int64_t targets = HWY_TARGETS; targets != 0; targets &= targets - 1) {
        const std::int64_t target = targets & -targets;
        if (name == hwy::TargetName(target)) {
            // For target 0b1000 the mask is 0b0111, the bits of the better ones; it replaces any
            // earlier mask, so a later call can also raise the limit.
            hwy::DisableTargets(target - 1);
            return true;
        }
    }
    return false;
}
}  // namespace wavebench
#endif
