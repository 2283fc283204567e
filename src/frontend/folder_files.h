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

}  // namespace wavebench
