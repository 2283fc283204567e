#pragma once

// Runs the wavebench-cli executable as a user would, for the end-to-end tests.

#include <filesystem>
#include <string>
#include <vector>

namespace wavebench::testing {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path);

// Runs the twin with these arguments (passed as they are, no shell interpretation) and
// keeps what it printed in scratch files inside workDir.
CliRun runCli(const std::vector<std::string>& arguments, const std::filesystem::path& workDir);

// Checks that a run was refused as a bad command line: exit status 1, the message on
// stderr mentions `expectedInMessage`, nothing on stdout and no output folder `out`.
void expectRefusedWritingNothing(const CliRun& result, const std::string& expectedInMessage,
                                 const std::filesystem::path& out);

}  // namespace wavebench::testing
