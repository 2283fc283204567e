#pragma once

#include <string>

namespace wavebench {

// The journal's records, appended as pictures finish, each by one write so a sweep killed
// at any moment leaves whole records and at most one cut short (which a reader drops).
// The file exists already, its header written.
class JournalFile {
  public:
    explicit JournalFile(const std::string& path);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    void append(const std::string& text);
    // Whether a record could not be written: the results are whole all the same, but a
    // --resume would run those pictures again.
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace wavebench
