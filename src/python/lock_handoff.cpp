#include "python/lock_handoff.h"

#include <atomic>
#include <chrono>

namespace wavebench::python {

namespace {

// Longer than a call's time holding Python's lock between two calls (its argument checks, a
// picture array read), shorter than a sleep and a wake-up on a busy machine.
constexpr std::chrono::microseconds kLongestWait{20};

// A thread that took Python's lock back here holds it, and has not given it up here since.
std::atomic<bool> heldByCall{false};
// A thread is waiting awake to take the lock back.
std::atomic<bool> waiting{false};

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until `done()` or the deadline; whether `done()` came true.
template <class Done>
bool spinUntil(std::chrono::steady_clock::time_point deadline, Done&& done) {
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pause();
    }
    return true;
}

}  // namespace

PythonLockReleased::PythonLockReleased() : thread_(PyEval_SaveThread()) {
    heldByCall.store(false, std::memory_order_release);
}

PythonLockReleased::~PythonLockReleased() {
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    const bool myTurn =
        spinUntil(deadline, [] { return !waiting.exchange(true, std::memory_order_acquire); });
    if (myTurn) {
        spinUntil(deadline, [] { return !heldByCall.load(std::memory_order_acquire); });
    }
    PyEval_RestoreThread(thread_);
    heldByCall.store(true, std::memory_order_relaxed);
    if (myTurn) waiting.store(false, std::memory_order_release);
}

}  // namespace wavebench::python
