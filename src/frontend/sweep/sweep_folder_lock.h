#pragma once

#include <string>

namespace wavebench {

// One sweep at a time writes into a folder: a lock on the folder itself (flock on its
// descriptor, so no lock file is left behind and the lock goes when the process does,
// however it ends). Throws std::runtime_error saying so when another sweep holds the folder, or
// naming the folder and the reason when it cannot be opened.
class SweepFolderLock {
  public:
    explicit SweepFolderLock(const std::string& folder);
    ~SweepFolderLock();
    SweepFolderLock(const SweepFolderLock&) = delete;
    SweepFolderLock& operator=(const SweepFolderLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace wavebench
