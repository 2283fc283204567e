#pragma once

#include <cstddef>

#include "codec/workbench_state.h"
#include "colour/picture.h"

namespace wavebench::bench {

// The full cycle (show, split, YCbCr, transform, restore) reduced to its least memory
// traffic, on a workbench's own buffers, the ones the cycle touches: its eleven panes, its
// three coefficient planes and the transform's input put aside at the restore, by the same
// swap the restore makes. Each stage reads every buffer it reads once and writes every
// buffer it writes once, with no arithmetic (the words read are only joined by a bitwise
// or, so that every one is used). Level buffers of the multi-level steps are left out: they
// are small enough to stay in the nearest cache. Gives the bytes read plus written.
std::size_t memoryFloorCycle(Workbench& bench, const Picture& picture);

}  // namespace wavebench::bench
