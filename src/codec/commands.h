#pragma once

#include <optional>
#include <span>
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

// The panes a command can paint; every other pane keeps its words, so a front end need
// show only these again.
std::span<const PaneId> panesChangedBy(Command command);

// Shows a decoded picture in the source pane; nothing else changes.
void showPicture(Workbench& bench, const Picture& picture);

}  // namespace wavebench
