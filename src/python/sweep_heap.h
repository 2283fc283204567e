#pragma once

namespace wavebench::python {

// Keeps the memory the cycles free in the process while a sweep's pictures run, and hands it
// back to the system when the last of them ends. A process started with a low
// MALLOC_TRIM_THRESHOLD_ (Dask's nanny gives its workers 65536) otherwise hands back each
// cycle's workbench, about 1 MB, when it is freed and faults it in again for the next
// setting, and maps and unmaps every buffer over 128 KB: a quarter of a cycle's time. In a
// process without those variables, the C library's own adaptive limits are left alone.
class HeapKeptForSweep {
  public:
    HeapKeptForSweep();
    ~HeapKeptForSweep();
    HeapKeptForSweep(const HeapKeptForSweep&) = delete;
    HeapKeptForSweep& operator=(const HeapKeptForSweep&) = delete;

  private:
    bool kept_ = false;
};

}  // namespace wavebench::python
