#pragma once

// What every front end's refusal of a request shares: the twin's command line, Python's
// keywords and step texts are refused with the same messages.

#include <stdexcept>
#include <string>
#include <string_view>

namespace wavebench {

// A request a front end refuses (a step, an option's value, a picture name), with a
// message for the user. The twin prints it, Python raises it as ValueError.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One option a command accepts. A flag has no value; any other option takes the next
// argument, or the text after "=", as its value.
struct OptionEntry {
    std::string_view name;   // with its dashes, e.g. "--out"
    std::string_view value;  // how the help names the value, e.g. "DIR"; empty for a flag
};

// The refusal of an option given without its value: "--out needs a value (--out DIR)".
inline std::string missingValue(const OptionEntry& option) {
    return std::string(option.name) + " needs a value (" + std::string(option.name) + " " +
           std::string(option.value) + ")";
}

}  // namespace wavebench
