#include "python/sweep_heap.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wavebench::python {

namespace {

#if defined(__GLIBC__)

// What the process was started with, as glibc reads it.
std::optional<int> limitFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) return std::nullopt;
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Large enough that a sweep's buffers stay in the heap, as the adaptive limits would have
// them (32 MB is glibc's own ceiling for them on 64-bit machines).
constexpr int kKeptBytes = 32 * 1024 * 1024;
// glibc's mmap threshold when nothing adapts it.
constexpr int kDefaultMmapThreshold = 128 * 1024;

// The limits glibc took from the environment; none when it adapts them itself. Read once:
// Python may change the environment later, glibc never reads it again.
struct HeapLimits {
    int trim = 0;
    int mmap = 0;
};
const std::optional<HeapLimits>& limitsAtStart() {
    static const std::optional<HeapLimits> limits = []() -> std::optional<HeapLimits> {
        // Only a fixed trim threshold turns the adaptive limits off.
        const std::optional<int> trim = limitFromEnvironment("MALLOC_TRIM_THRESHOLD_");
        if (!trim) return std::nullopt;
        return HeapLimits{
            *trim, limitFromEnvironment("MALLOC_MMAP_THRESHOLD_").value_or(kDefaultMmapThreshold)};
    }();
    return limits;
}

std::mutex heapMutex;
int sweepsRunning = 0;

#endif

}  // namespace

HeapKeptForSweep::HeapKeptForSweep() {
#if defined(__GLIBC__)
    if (!limitsAtStart()) return;
    kept_ = true;
    const std::lock_guard lock(heapMutex);
    if (sweepsRunning++ > 0) return;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
#endif
}

HeapKeptForSweep::~HeapKeptForSweep() {
#if defined(__GLIBC__)
    if (!kept_) return;
    const std::lock_guard lock(heapMutex);
    if (--sweepsRunning > 0) return;
    mallopt(M_TRIM_THRESHOLD, limitsAtStart()->trim);
    mallopt(M_MMAP_THRESHOLD, limitsAtStart()->mmap);
    // What the pictures' cycles kept goes back now, as the process's own limit asks.
    malloc_trim(0);
#endif
}

}  // namespace wavebench::python
