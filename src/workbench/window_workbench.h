#pragma once

#include <memory>

#include "codec/workbench_state.h"

namespace wavebench {

// The window's workbench, made at its first use rather than with the window: its eleven
// panes and three planes are a megabyte of fresh memory written before anything could be
// drawn (0.6 ms of page faults), and the first frame shows none of them, since an empty
// pane is filled straight with the background. The window asks for it as soon as that
// frame is out; any use before then makes it at once. The window's helpers that read it
// hold this rather than the workbench.
class WindowWorkbench {
  public:
    Workbench& get() { return made(); }
    // Made on demand as well: a reader that comes first finds the same empty workbench.
    const Workbench& get() const { return made(); }

  private:
    Workbench& made() const {
        if (!bench_) bench_ = std::make_unique<Workbench>();
        return *bench_;
    }

    mutable std::unique_ptr<Workbench> bench_;
};

}  // namespace wavebench
