#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wavebench::test {

// One run of the command-line twin, as a user starts it, with what the system measured.
struct TwinRun {
    int status = -1;  // exit status, or -1 when it died of a signal
    std::string out;
    std::string err;
    long peakKiB = 0;  // peak resident memory of the twin
};

// Runs wavebench-cli with these raw arguments (bytes as given, nothing quoted) from the
// folder `workingDir`; its output goes to files beside it, in `scratch`. `environment`
// ("NAME=VALUE") is added to this process's own.
TwinRun runTwin(const std::vector<std::string>& arguments, const std::filesystem::path& workingDir,
                const std::filesystem::path& scratch,
                const std::vector<std::string>& environment = {});

std::string slurp(const std::filesystem::path& path);

// Every name under a folder, for telling whether a run wrote anything.
std::vector<std::string> listing(const std::filesystem::path& dir);

}  // namespace wavebench::test
