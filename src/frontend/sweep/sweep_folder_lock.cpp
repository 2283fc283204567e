/*
 * Holds a folder for one sweep, from construction to destruction, through a non-blocking flock on
 * the folder's own descriptor.
 */
#include "frontend/sweep/sweep_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace wavebench {

SweepFolderLock::SweepFolderLock(const std::string& folder) {
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor, which would hold
    // the lock on after this object is gone.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::runtime_error("cannot open the folder \"" + folder +
                                 "\": " + std::strerror(errno));
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved because close may change errno. The close is needed here since a throwing
        // constructor runs no destructor.
        const int error = errno;
        ::close(fd_);
        if (error == EWOULDBLOCK) {
            throw std::runtime_error("another sweep is writing into \"" + folder +
                                     "\"; wait for it to end or choose another --out folder");
        }
        throw std::runtime_error("cannot lock the folder \"" + folder +
                                 "\": " + std::strerror(error));
    }
}

SweepFolderLock::~SweepFolderLock() {
    ::close(fd_);
}

}  // namespace wavebench
