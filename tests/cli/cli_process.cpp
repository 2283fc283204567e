/*
 * Turns the arguments into one shell command with both output streams sent to files in the work
 * folder, runs it, and reads those files back into the result that the final check examines.
 */
#include "cli_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wavebench::testing {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
std::string quoted(const std::string& argument) {
    std::string result = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and opens them again.
    for (char c : argument) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}
}  // namespace

CliRun runCli(const std::vector<std::string>& arguments, const fs::path& workDir) {
    std::string command = quoted(WAVEBENCH_CLI);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    const fs::path out = workDir / "stdout.txt";
    const fs::path err = workDir / "stderr.txt";
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int raw = std::system(command.c_str());
    // WEXITSTATUS has a meaning only after a normal exit; -1 marks the rest.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

void expectRefusedWritingNothing(const CliRun& result, const std::string& expectedInMessage,
                                 const fs::path& out) {
    EXPECT_EQ(result.status, 1) << expectedInMessage;
    EXPECT_NE(result.err.find(expectedInMessage), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_FALSE(fs::exists(out)) << expectedInMessage;
}

}  // namespace wavebench::testing
