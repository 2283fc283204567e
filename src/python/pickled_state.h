#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "codec/workbench_state.h"
#include "colour/picture.h"

namespace wavebench::python {

// A workbench as Python pickles it: everything the core holds (panes, settings fields,
// coefficient planes and the record of the cycle, CycleState, down to its serials and
// the transform's input kept aside) and the picture a load step shows. The bytes are
// little-endian whatever the machine, so a state pickled on one worker of a cluster
// restores bit for bit on any other.
std::string pickledState(const Workbench& bench, const std::optional<Picture>& picture);

// Refused bytes (cut short, too long, of another format, or holding values the core never
// makes); nothing is changed then.
class StateError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The way back; throws StateError.
void restoreState(std::string_view bytes, Workbench& bench, std::optional<Picture>& picture);

}  // namespace wavebench::python
