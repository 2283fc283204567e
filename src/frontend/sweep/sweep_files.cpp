/*
 * Names, holds and writes the files of a sweep's output folder, and reads back or trims its
 * journal. The folder is to be taken first and its lock held while the table, plot and record go
 * out in one WholeFiles batch. Failures come back as a message, with nullopt for success, except
 * in readJournalText, where nullopt means that nothing could be read.
 */
#include "frontend/sweep/sweep_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "frontend/files/whole_file.h"

namespace wavebench {

namespace fs = std::filesystem;

SweepFilePaths sweepFilesIn(const std::string& folder) {
    const fs::path dir(folder);
    return {(dir / "sweep.csv").string(), (dir / "sweep.png").string(),
            (dir / "sweep.json").string(), (dir / "sweep.journal").string()};
}

std::optional<std::string> takeSweepFolder(const std::string& folder,
                                           std::optional<SweepFolderLock>& lock) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return "cannot create the folder \"" + folder + "\": " + error.message();
    try {
        // The lock's constructor reports failure by throwing, and the caller's optional then stays
        // empty.
        lock.emplace(folder);
    } catch (const std::runtime_error& busy) {
        return std::string(busy.what());
    }
    return std::nullopt;
}

std::optional<std::string> writeSweepFiles(const SweepFilePaths& paths, const SweepTable& table,
                                           const SweepRecord& record, const SweepOptions& options,
                                           const PlotPng& plotPng) {
    WholeFiles files;
    if (std::optional<std::string> failed = files.add(paths.csv, table.csv)) return failed;
    const std::string plot = plotPng(table.plot, options.plot, sweepFigureSet(options));
    if (plot.empty()) return "cannot write \"" + paths.png + "\": the PNG encoder failed";
    if (std::optional<std::string> failed = files.add(paths.png, plot)) return failed;
    if (std::optional<std::string> failed =
            files.add(paths.json, sweepJson(record, options, table.plot))) {
        return failed;
    }
    // Commit comes last, so a failed add or an empty plot returns before it.
    return files.commit();
}

std::optional<std::string> readJournalText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file gives an empty string, unlike a failed read.
    if (in.bad()) return std::nullopt;
    return text;
}

std::optional<std::string> cutJournalTo(const std::string& path, std::size_t length) {
    std::error_code error;
    // A journal already at this length is left untouched. The length must not exceed the file's
    // size, since resize_file would then pad it with zero bytes.
    if (std::filesystem::file_size(path, error) == length && !error) return std::nullopt;
    std::filesystem::resize_file(path, length, error);
    if (error) return "cannot write \"" + path + "\": " + error.message();
    return std::nullopt;
}

}  // namespace wavebench
