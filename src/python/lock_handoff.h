#pragma once

#include <Python.h>

namespace wavebench::python {

// Python's lock given up for the length of a scope, for work in C++ that touches no Python
// object, and taken back at its end.
//
// Threads that call the module in a loop hand Python's lock to one another at every call.
// Taken back the usual way, a thread that finds the lock held sleeps until it is woken,
// which takes longer than a call's work on a busy machine: 8 threads running whole cycles
// so reached 1.5 x one thread, with most of their time asleep or waking. So the
// threads taking the lock back here queue for it awake, one at a time in the queue's front:
// that one waits, awake and for a short while at most, until the thread that took the lock
// back here last gives it up at its next call, and then takes it the moment it is free, so
// it seldom sleeps inside Python. The waiting is bounded, as a hint: a lock held by other
// Python code, or longer than the short while, is waited for asleep as usual, and so is one
// a thread has not reached the front for within a longer while (so a front left taken by a
// thread that a fork left behind costs that while and no more).
class PythonLockReleased {
  public:
    PythonLockReleased();
    ~PythonLockReleased();
    PythonLockReleased(const PythonLockReleased&) = delete;
    PythonLockReleased& operator=(const PythonLockReleased&) = delete;

  private:
    PyThreadState* thread_;
};

}  // namespace wavebench::python
