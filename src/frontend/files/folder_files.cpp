#include "frontend/files/folder_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace wavebench {

// The folder is read with the system's own calls rather than std::filesystem: the window
// lists its folder at start, and std::filesystem's code and the string code it calls
// would keep three blocks of the C++ library resident (192 KiB) for that alone.

namespace {

// Why an entry that is neither a regular file (followed through links) nor a folder is no
// picture; nothing for a folder, or an entry gone while the folder is read. `target` is
// what stat() gave, `statError` its errno when it failed (0 when it did not).
std::optional<std::string> leftOutReason(const std::string& path, const struct stat& target,
                                         int statError) {
    if (statError != 0) {
        struct stat self {};
        if (::lstat(path.c_str(), &self) != 0 || !S_ISLNK(self.st_mode)) return std::nullopt;
        if (statError == ELOOP) return "the link leads round in a loop";
        return "the link points to a file that does not exist";
    }
    if (S_ISFIFO(target.st_mode)) return "a named pipe, not a picture file";
    if (S_ISSOCK(target.st_mode)) return "a socket, not a picture file";
    if (S_ISBLK(target.st_mode) || S_ISCHR(target.st_mode)) return "a device, not a picture file";
    return std::nullopt;
}

}  // namespace

std::vector<std::string> folderFileNames(const std::string& folder, std::error_code& error) {
    std::vector<LeftOutEntry> unused;
    return folderFileNames(folder, error, unused);
}

std::vector<std::string> folderFileNames(const std::string& folder, std::error_code& error,
                                         std::vector<LeftOutEntry>& leftOut) {
    error.clear();
    leftOut.clear();
    // Names are bytes on POSIX and are kept as such, so a name that is not UTF-8 survives
    // the listing.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        error.assign(errno, std::generic_category());
        return {};
    }
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) {
                // Reading the folder failed midway: nothing is listed.
                error.assign(errno, std::generic_category());
                leftOut.clear();
                return {};
            }
            break;
        }
        std::string name = entry->d_name;
        // Hidden files are not listed, nor "." and "..".
        if (name.empty() || name.front() == '.') continue;
        // The kind the folder itself records, where it records one, saves a call for the
        // files and folders that are no links.
        if (entry->d_type == DT_REG) {
            names.push_back(std::move(name));
            continue;
        }
        if (entry->d_type == DT_DIR) continue;
        // stat() follows links. A file that goes while the folder is read is no error.
        const std::string path = prefix + name;
        struct stat target {};
        const int statError = ::stat(path.c_str(), &target) == 0 ? 0 : errno;
        if (statError == 0 && S_ISREG(target.st_mode)) {
            names.push_back(std::move(name));
        } else if (std::optional<std::string> reason = leftOutReason(path, target, statError)) {
            leftOut.push_back({std::move(name), std::move(*reason)});
        }
    }
    std::sort(leftOut.begin(), leftOut.end(),
              [](const LeftOutEntry& a, const LeftOutEntry& b) { return a.name < b.name; });
    // std::string compares as unsigned bytes, the order of code points for UTF-8 names.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace wavebench
