#pragma once

#include <Python.h>

namespace wavebench::python {

// Python's lock given up for the length of a scope, for work in C++ that touches no Python
// object, and taken back at its end.
//
// Threads that call the module in a loop hand Python's lock to one another at every call.
// Taken back the usual way, a thread that finds the lock held sleeps until the holder gives
// it up and is then woken, which takes longer than a cycle's work on a busy machine: the
// threads would run about one at a time. So a thread taking the lock back here first waits
// awake, for a short while at most, while another thread that took it back here still holds
// it, and then takes it the moment it is free; one thread waits so at a time, the others
// for their turn. The waiting is only a hint: a lock held by other Python code, or longer
// than the short while, is waited for as usual.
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
