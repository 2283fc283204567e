#pragma once

// Starts the command-line twin as a user would, for every test that runs the whole program.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wavebench::test {

// One run of the command-line twin, with what the system measured.
struct TwinRun {
    int status = -1;  // exit status, or -1 when it died of a signal
    std::string out;
    std::string err;
    long peakKiB = 0;  // peak resident memory of the twin
};

// Runs wavebench-cli with these raw arguments (bytes as given, nothing quoted) from the
// folder `workingDir`; its output goes to files beside it, in `scratch`. `environment`
// ("NAME=VALUE") is added to this process's own. `stdoutTo` sends standard output to that
// file instead (such as /dev/full); `out` then stays empty.
TwinRun runTwin(const std::vector<std::string>& arguments, const std::filesystem::path& workingDir,
                const std::filesystem::path& scratch,
                const std::vector<std::string>& environment = {},
                const std::filesystem::path& stdoutTo = {});

// The same with the twin's address space limited to `addressSpaceBytes`, so a request for
// more memory fails there as it would on a machine without it.
TwinRun runTwinWithin(std::uint64_t addressSpaceBytes, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingDir,
                      const std::filesystem::path& scratch);

// The same, started and left running: for a test that signals the twin while it works.
// `stdinFrom` names the file its standard input reads (none: this process's own).
struct StartedTwin {
    int pid = -1;
    std::filesystem::path outPath, errPath;
};
StartedTwin startTwin(const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingDir, const std::filesystem::path& scratch,
                      const std::filesystem::path& stdinFrom = {});
TwinRun waitForTwin(const StartedTwin& twin);

std::string slurp(const std::filesystem::path& path);

// Every name under a folder, for telling whether a run wrote anything.
std::vector<std::string> listing(const std::filesystem::path& dir);

// Checks that a run was refused as a bad command line: exit status 1, the message on
// stderr mentions `expectedInMessage`, nothing on stdout and no output folder `out`.
void expectRefusedWritingNothing(const TwinRun& result, const std::string& expectedInMessage,
                                 const std::filesystem::path& out);

}  // namespace wavebench::test
