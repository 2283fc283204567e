#include "frontend/folder_files.h"

#include <algorithm>
#include <filesystem>

namespace wavebench {

namespace fs = std::filesystem;

std::vector<std::string> folderFileNames(const std::string& folder, std::error_code& error) {
    error.clear();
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
        if (entry.is_regular_file(kindError)) names.push_back(std::move(name));
    }
    if (error) return {};
    // std::string compares as unsigned bytes, the order of code points for UTF-8 names.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace wavebench
