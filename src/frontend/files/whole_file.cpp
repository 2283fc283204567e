#include "frontend/files/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace wavebench {

namespace fs = std::filesystem;

namespace {

std::string failure(const std::string& path, int error) {
    return "cannot write \"" + path + "\": " + std::strerror(error);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// Whether `name` is a temporary of `target` that createTemporary made in a process no
// longer running (killed before it could rename or remove it): ".NAME.PID.N.part".
bool isStaleTemporary(const std::string& name, const std::string& target) {
    const std::string prefix = "." + target + ".";
    constexpr std::string_view kSuffix = ".part";
    if (name.size() <= prefix.size() + kSuffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return false;
    }
    const std::string middle =
        name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    const std::size_t dot = middle.find('.');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 10 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dot == std::string::npos || !digits(std::string_view(middle).substr(0, dot)) ||
        !digits(std::string_view(middle).substr(dot + 1))) {
        return false;
    }
    const long pid = std::stol(middle.substr(0, dot));
    if (pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 only asks whether the process exists; EPERM says it does, another user's.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The temporaries an earlier, killed run left of the same output, so they do not pile up
// in the folder.
void removeStaleTemporaries(const fs::path& target) {
    std::error_code error;
    const std::string name = target.filename().string();
    for (fs::directory_iterator entry(folderOf(target), error), end; !error && entry != end;
         entry.increment(error)) {
        if (isStaleTemporary(entry->path().filename().string(), name)) {
            fs::remove(entry->path(), error);
            error.clear();
        }
    }
}

// A name no other writer of this or another process picks at the same moment, hidden so a
// folder listing (the window's, a sweep's) never offers it as a picture. Opened with
// O_EXCL and mode 0666, so the umask gives it the mode a plain new file would have.
int createTemporary(const fs::path& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    removeStaleTemporaries(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (folderOf(target) /
                     ("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                      std::to_string(counter++) + ".part"))
                        .string();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

WholeFiles::~WholeFiles() {
    for (const auto& [temporary, path] : staged_) ::unlink(temporary.c_str());
}

std::optional<std::string> WholeFiles::add(const std::string& path, std::string_view bytes) {
    std::string temporary;
    const int fd = createTemporary(fs::path(path), temporary);
    if (fd < 0) return failure(path, errno);
    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
    // close reports what a file system that writes late (NFS) could not keep.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return failure(path, error);
    }
    staged_.emplace_back(std::move(temporary), path);
    return std::nullopt;
}

std::optional<std::string> WholeFiles::commit() {
    std::optional<std::string> result;
    std::vector<fs::path> folders;
    for (const auto& [temporary, path] : staged_) {
        if (result) {
            ::unlink(temporary.c_str());
        } else if (::rename(temporary.c_str(), path.c_str()) != 0) {
            result = failure(path, errno);
            ::unlink(temporary.c_str());
        } else if (const fs::path folder = folderOf(fs::path(path));
                   folders.empty() || folders.back() != folder) {
            folders.push_back(folder);
        }
    }
    staged_.clear();
    // The renames themselves reach the disk with the folders' entries.
    for (const fs::path& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fsync(fd);
        ::close(fd);
    }
    return result;
}

std::optional<std::string> writeFileWhole(const std::string& path, std::string_view bytes) {
    WholeFiles files;
    if (std::optional<std::string> error = files.add(path, bytes)) return error;
    return files.commit();
}

}  // namespace wavebench
