#pragma once

#include <string_view>

namespace wavebench {

// The SIMD target the row kernels run on now, as Highway names it ("AVX2", "SSE4", ...),
// for the benchmarks' reports and the tests.
std::string_view simdTarget();

// Leaves the kernels only the targets up to the named one, the better ones disabled for
// the rest of the run; false, and nothing changed, for a name this build does not have.
bool limitSimdTarget(std::string_view name);

}  // namespace wavebench
