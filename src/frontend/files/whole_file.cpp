#include "frontend/files/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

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

// A name no other writer of this or another process picks at the same moment, hidden so a
// folder listing (the window's, a sweep's) never offers it as a picture. Opened with
// O_EXCL and mode 0666, so the umask gives it the mode a plain new file would have.
int createTemporary(const fs::path& target, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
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
