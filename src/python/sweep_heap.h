#pragma once

namespace wavebench::python {

// Keeps the memory the cycles free in the process while a sweep's pictures run, and hands it
// back to the system when the last of them ends. A process started with a low
// MALLOC_TRIM_THRESHOLD_ (Dask's nanny gives its workers 65536) otherwise hands back the
// work each picture's settings share, about 1 MB, when the picture is done and faults it in
// again for the next, and maps and unmaps every buffer over 128 KB (5 to 8 % of a cluster's
// sweep). In a process without those variables, the C library's own adaptive limits are
// left alone.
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
