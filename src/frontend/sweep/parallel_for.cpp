/*
 * Spreads tasks over threads that draw indexes from one shared counter. The mutex guards running
 * and failure; the last worker to finish wakes the caller, which then joins them all.
 */
#include "frontend/sweep/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace wavebench {

void parallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
                 const std::function<void()>& tick, const std::atomic<bool>* stop) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable allDone;
    // Between one thread and one per task: 8 jobs for 3 tasks give 3 threads, and no tasks give
    // one thread that ends at once.
    std::size_t running =
        std::min<std::size_t>(std::max(jobs, 1u), std::max<std::size_t>(count, 1));

    auto work = [&] {
        const auto stopped = [stop] { return stop != nullptr && stop->load(); };
        for (std::size_t i = next++; i < count && !failed && !stopped(); i = next++) {
            try {
                task(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                failed = true;
            }
        }
        const std::lock_guard lock(mutex);
        if (--running == 0) allDone.notify_one();
    };

    std::vector<std::thread> threads;
    const std::size_t threadCount = running;
    threads.reserve(threadCount);
    for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            allDone.wait_for(lock, std::chrono::milliseconds(100));
            if (tick && running > 0) {
                // Unlocked during tick(), so that a slow one does not hold up workers that are
                // finishing.
                lock.unlock();
                tick();
                lock.lock();
            }
        }
    }
    // The workers use this function's locals by reference, so all must have ended before it
    // returns or throws.
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace wavebench
