#pragma once

// What the plain run and `sweep` share: the rules for reading a command line, the exit
// statuses and the one way a message reaches stderr.

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/steps/usage.h"

namespace wavebench {

// The twin's exit statuses; scripts rely on these numbers.
enum class ExitStatus : int {
    Done = 0,
    Refused = 1,      // a bad argument or an unreadable picture; nothing was written
    WriteFailed = 2,  // the results could not be written
    Skipped = 3,      // sweep done, but some pictures could not be read and are missing
    Stopped = 4,      // sweep stopped by a signal; its finished part is written
};

constexpr int exitCode(ExitStatus status) {
    return static_cast<int>(status);
}

// What a command line asks for: the work itself, or --help or --version instead.
enum class Mode { Run, Help, Version };

struct CommandLine {
    Mode mode = Mode::Run;
    std::vector<std::string> operands;  // everything that is not an option, as typed
    // The options in the order typed, each with the name as the table spells it.
    std::vector<std::pair<std::string_view, std::string>> options;
};

// Splits arguments by a command's option table. Only arguments starting with "--" are
// options, besides -h; "--" ends them, so a picture named with a leading dash needs nothing
// special. -h, --help and --version win over anything else on the line, mistakes
// included. Throws UsageError for an unknown option, a value missing or empty, or a value
// given to a flag.
CommandLine splitCommandLine(const std::vector<std::string>& arguments,
                             std::span<const OptionEntry> table);

// The folder every command writes into, and its refusal when it is not given.
inline constexpr OptionEntry kOutOption{"--out", "DIR"};
void requireOutDir(const std::string& outDir);

// Writes "wavebench-cli: MESSAGE" to stderr, the message made safe for a terminal, and for
// a refused command line a pointer to the help.
enum class Hint { None, SeeHelp };
void reportError(std::string_view message, Hint hint = Hint::None);

// Prints the help or the version, as asked.
ExitStatus answer(Mode mode, const std::string& help);

std::string usageText();       // the plain run's, and every command in brief
std::string sweepUsageText();  // the sweep's own: its options, files and columns
std::string versionText();

}  // namespace wavebench
