/*
 * Appends text to a file that must already exist, keeping the first failure in a flag instead of
 * throwing, after which append() does nothing.
 */
#include "frontend/sweep/journal_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace wavebench {

JournalFile::JournalFile(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) failed_ = true;
}

JournalFile::~JournalFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JournalFile::append(const std::string& text) {
    std::string_view left = text;
    while (!failed_ && !left.empty()) {
        const ssize_t written = ::write(fd_, left.data(), left.size());
        // A signal's interruption is retried, and a partial write continues with the remaining
        // bytes.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed_ = true;
            break;
        }
        left.remove_prefix(std::size_t(written));
    }
}

}  // namespace wavebench
