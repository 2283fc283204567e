#pragma once

#include <optional>
#include <string_view>

#include "codec/workbench_state.h"

namespace wavebench {

// The workbench's buttons other than loading, as one table for the window and the
// command-line twin.
enum class Command { Split, YCbCr, Transform, Restore, Clear };

void runCommand(Workbench& bench, Command command);

// The command-line step name of a command: split, ycbcr, transform, restore, clear.
std::string_view commandName(Command command);
std::optional<Command> commandByName(std::string_view name);

// Shows a decoded picture in the source pane; nothing else changes.
void showPicture(Workbench& bench, const Picture& picture);

}  // namespace wavebench
