#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace wavebench {

// The files of a folder that are offered as pictures, by the one rule the window's file
// list and the sweep's folders share: its regular files (a link counts as what it points
// to, so a link to nothing or to a folder is left out), without hidden ones (names starting
// with a dot), not looking into subfolders, sorted by the bytes of their names. Bare names,
// byte for byte as the file system holds them, for loadPictureFile once joined to the
// folder. Whether a file is a picture is left to the loader. Sets `error` and gives nothing
// when the folder cannot be read.
std::vector<std::string> folderFileNames(const std::string& folder, std::error_code& error);

// An entry the rule leaves out although it is no folder and not hidden: a named pipe, a
// socket, a device, a link to nothing or a link that leads round in a loop, with why.
struct LeftOutEntry {
    std::string name;    // bare, as the file system holds it
    std::string reason;  // in English, e.g. "a named pipe, not a picture file"
    bool operator==(const LeftOutEntry&) const = default;
};

// The same listing, with the entries left out by kind (in the order of their names).
std::vector<std::string> folderFileNames(const std::string& folder, std::error_code& error,
                                         std::vector<LeftOutEntry>& leftOut);

}  // namespace wavebench
