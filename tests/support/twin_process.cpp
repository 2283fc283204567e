/*
 * Runs a command-line program as a child process and hands back its exit status, output, error
 * text and peak memory. Output goes to files in a scratch directory, not pipes, so a child that
 * writes a lot cannot block on a full pipe while the parent waits. The blocking runs share one
 * helper that spawns, waits and collects. Overlapping runs split that work: starting returns a
 * handle with the pid and file paths, and waiting on that handle reaps the child and removes its
 * files.
 */
#include "twin_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace wavebench::test {

namespace fs = std::filesystem;

// Binary mode keeps every byte as written. A file that cannot be opened reads as an empty string,
// not as an error.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        names.push_back(fs::relative(entry.path(), dir).string());
    }
    // Directory iteration has no fixed order, so sorting is what lets two listings be compared
    // directly. Subdirectories are listed too, as paths relative to dir.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// `words` the program and its arguments: the twin, or a program that runs it.
TwinRun runWords(std::vector<std::string> words, const fs::path& workingDir,
                 const fs::path& scratch, const std::vector<std::string>& environment,
                 const fs::path& stdoutTo) {
    // The pointers lead into the strings of words, which must stay unchanged until the spawn. The
    // closing null ends the list.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string outPath =
        stdoutTo.empty() ? (scratch / "twin-stdout.txt").string() : stdoutTo.string();
    const std::string errPath = (scratch / "twin-stderr.txt").string();
    const std::string dir = workingDir.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order they were added, so the output files are opened before the
    // directory changes. A relative scratch path therefore still means the caller's directory,
    // where slurp looks for it later.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno. On failure there is no child
    // to wait for.
    if (spawned != 0) throw std::runtime_error("cannot start " + std::string(WAVEBENCH_CLI));

    int raw = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so the peak is not mixed with that of earlier
    // children.
    wait4(pid, &raw, 0, &usage);
    TwinRun run;
    // An exit code of 3 gives 3, while a child ended by a signal gives -1, which no normal exit
    // can produce.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = slurp(errPath);
    run.peakKiB = usage.ru_maxrss;
    // With a stdoutTo from the caller, run.out stays empty and that file is left in place.
    if (stdoutTo.empty()) {
        run.out = slurp(outPath);
        fs::remove(outPath);
    }
    fs::remove(errPath);
    return run;
}

}  // namespace

TwinRun runTwin(const std::vector<std::string>& arguments, const fs::path& workingDir,
                const fs::path& scratch, const std::vector<std::string>& environment,
                const fs::path& stdoutTo) {
    // posix_spawn rather than a shell, so every byte of an argument (a leading dash,
    // control characters, invalid UTF-8) reaches the twin exactly as given.
    std::vector<std::string> words{WAVEBENCH_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runWords(std::move(words), workingDir, scratch, environment, stdoutTo);
}

// Because the process stays the same, the status and peak memory collected are those of the twin
// itself.
TwinRun runTwinWithin(std::uint64_t addressSpaceBytes, const std::vector<std::string>& arguments,
                      const fs::path& workingDir, const fs::path& scratch) {
    // util-linux's prlimit sets the limit and then becomes the twin, in the same process.
    std::vector<std::string> words{"/usr/bin/prlimit", "--as=" + std::to_string(addressSpaceBytes),
                                   "--", WAVEBENCH_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return runWords(std::move(words), workingDir, scratch, {}, {});
}

StartedTwin startTwin(const std::vector<std::string>& arguments, const fs::path& workingDir,
                      const fs::path& scratch, const fs::path& stdinFrom) {
    std::vector<std::string> words{WAVEBENCH_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    StartedTwin twin;
    static int started = 0;
    // The process id and a running count, such as 4242-1 and then 4242-2, keep the files of
    // overlapping twins apart in a shared scratch directory.
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++started);
    twin.outPath = scratch / ("started-stdout-" + tag + ".txt");
    twin.errPath = scratch / ("started-stderr-" + tag + ".txt");
    const std::string dir = workingDir.string();
    const std::string input = stdinFrom.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without an input file the child inherits the standard input of the test process.
    if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, twin.outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, twin.errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + std::string(WAVEBENCH_CLI));
    twin.pid = pid;
    return twin;
}

// Call this once for each started twin: it blocks until the child ends, reaps its pid and deletes
// both output files.
TwinRun waitForTwin(const StartedTwin& twin) {
    int raw = 0;
    rusage usage{};
    wait4(twin.pid, &raw, 0, &usage);
    TwinRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(twin.outPath);
    run.err = slurp(twin.errPath);
    run.peakKiB = usage.ru_maxrss;
    fs::remove(twin.outPath);
    fs::remove(twin.errPath);
    return run;
}

// A refusal means exit status exactly 1, so a crash, reported as -1, does not pass for one. The
// checks are EXPECTs, so one failure does not hide the others.
void expectRefusedWritingNothing(const TwinRun& result, const std::string& expectedInMessage,
                                 const fs::path& out) {
    EXPECT_EQ(result.status, 1) << expectedInMessage;
    EXPECT_NE(result.err.find(expectedInMessage), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_FALSE(fs::exists(out)) << expectedInMessage;
}

}  // namespace wavebench::test
