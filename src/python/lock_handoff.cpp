#include "python/lock_handoff.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace wavebench::python {

namespace {

using Clock = std::chrono::steady_clock;

// Longer than a call's time holding Python's lock between two calls (its argument checks,
// the interpreter's loop around it), shorter than a sleep and a wake-up on a busy machine.
constexpr std::chrono::microseconds kLongestWaitForHolder{20};
// Long enough for the threads queued ahead, each holding Python's lock for a few
// microseconds, to have taken their turn; after it a thread waits for the lock asleep, as
// usual, not spinning on a core that other work could use.
constexpr std::chrono::microseconds kLongestWaitForTurn{100};

// After this a waiting thread lets other threads on its core run between its looks: the
// thread holding Python's lock, on a machine with more threads than cores, may be one.
constexpr std::chrono::microseconds kPatience{5};

// A thread that took Python's lock back here holds it, and has not given it up here since.
std::atomic<bool> heldByCall{false};
// The front of the queue: a thread is taking Python's lock back here.
std::atomic<bool> turnTaken{false};

// A child forked while another thread held the turn starts with nobody holding it.
const int kForkReset = pthread_atfork(nullptr, nullptr, [] {
    heldByCall.store(false, std::memory_order_relaxed);
    turnTaken.store(false, std::memory_order_relaxed);
});

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until `done()` or `longest` has passed; whether `done()` came true.
template <class Done>
bool spinFor(std::chrono::microseconds longest, Done&& done) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + longest;
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return false;
        if (now - start > kPatience) {
            std::this_thread::yield();
        } else {
            pause();
        }
    }
    return true;
}

bool takeTurn() {
    return spinFor(kLongestWaitForTurn, [] {
        return !turnTaken.load(std::memory_order_relaxed) &&
               !turnTaken.exchange(true, std::memory_order_acquire);
    });
}

}  // namespace

PythonLockReleased::PythonLockReleased() : thread_(PyEval_SaveThread()) {
    heldByCall.store(false, std::memory_order_release);
}

PythonLockReleased::~PythonLockReleased() {
    const bool front = takeTurn();
    if (front) {
        spinFor(kLongestWaitForHolder, [] { return !heldByCall.load(std::memory_order_acquire); });
    }
    PyEval_RestoreThread(thread_);
    heldByCall.store(true, std::memory_order_relaxed);
    if (front) turnTaken.store(false, std::memory_order_release);
}

}  // namespace wavebench::python
