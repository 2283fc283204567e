#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace wavebench {

// Runs task(0) .. task(count - 1) on `jobs` threads, each taking the next index as it
// becomes free, so uneven tasks still keep every thread busy. The calling thread only
// waits, calling tick() about ten times a second. The first exception a task throws is
// rethrown here once every thread has stopped. Once `stop` (when given) is set, no task
// starts; those running end as they would.
void parallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
                 const std::function<void()>& tick = {}, const std::atomic<bool>* stop = nullptr);

}  // namespace wavebench
