#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wavebench {

// Output files written whole or not at all. Each file goes first into a hidden temporary
// file in its own folder and is flushed to the disk; only when every file of the set is
// complete are they renamed into place. A full disk or an I/O error leaves every file of
// the set as it was (the earlier one, or none) and no temporary behind. A temporary of the
// same file left by a process that was killed is removed by the next write of that file.
// The rename replaces a symbolic link at the final name: nothing is written through it.
class WholeFiles {
  public:
    WholeFiles() = default;
    ~WholeFiles();  // removes the temporaries of a set never committed
    WholeFiles(const WholeFiles&) = delete;
    WholeFiles& operator=(const WholeFiles&) = delete;

    // Writes the bytes of `path` into its temporary. Returns nothing on success, otherwise
    // a message naming the file and the reason; the set is then best dropped.
    [[nodiscard]] std::optional<std::string> add(const std::string& path, std::string_view bytes);

    // Renames every temporary into place, in the order added.
    [[nodiscard]] std::optional<std::string> commit();

  private:
    std::vector<std::pair<std::string, std::string>> staged_;  // temporary, final path
};

// One file by the same rule.
[[nodiscard]] std::optional<std::string> writeFileWhole(const std::string& path,
                                                        std::string_view bytes);

}  // namespace wavebench
