#include "frontend/folder_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace wavebench {

namespace fs = std::filesystem;

namespace {

// Why an entry that is neither a regular file (followed through links) nor a folder is no
// picture; nothing for a folder, or an entry gone while the folder is read.
std::optional<std::string> leftOutReason(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::file_status target = fs::status(entry.path(), error);
    if (error) {
        if (!fs::is_symlink(entry.symlink_status(error))) return std::nullopt;
        // status() hides the reason; the system's own call tells a loop from nothing.
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0 && errno == ELOOP) {
            return "the link leads round in a loop";
        }
        return "the link points to a file that does not exist";
    }
    switch (target.type()) {
        case fs::file_type::fifo:
            return "a named pipe, not a picture file";
        case fs::file_type::socket:
            return "a socket, not a picture file";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device, not a picture file";
        default:
            return std::nullopt;
    }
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
    // On POSIX a path holds the bytes it is given and gives them back unchanged, so a name
    // that is not UTF-8 survives the listing.
    fs::directory_iterator entries(fs::path(folder), error);
    if (error) return {};
    std::vector<std::string> names;
    // increment(error) rather than ++, which throws when reading the folder fails midway.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        std::string name = entry.path().filename().string();
        // Hidden files are not listed; "." and ".." never come from the iterator.
        if (name.empty() || name.front() == '.') continue;
        // is_regular_file follows links. A file that goes while the folder is read is no error.
        std::error_code kindError;
        if (entry.is_regular_file(kindError)) {
            names.push_back(std::move(name));
        } else if (std::optional<std::string> reason = leftOutReason(entry)) {
            leftOut.push_back({std::move(name), std::move(*reason)});
        }
    }
    if (error) {
        leftOut.clear();
        return {};
    }
    std::sort(leftOut.begin(), leftOut.end(),
              [](const LeftOutEntry& a, const LeftOutEntry& b) { return a.name < b.name; });
    // std::string compares as unsigned bytes, the order of code points for UTF-8 names.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace wavebench
