#include "cli/coefficient_file_command.h"

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "cli/result_files.h"
#include "frontend/files/whole_file.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/real_files/coefficient_file.h"
#include "frontend/steps/printable.h"
#include "frontend/steps/step_runner.h"
#include "pictures/picture_loader.h"

namespace wavebench {

namespace fs = std::filesystem;

namespace {

// The file is written beside its final name and renamed into place, which replaces a
// symbolic link there rather than writing into what it points at; a folder cannot be
// replaced so, and is refused before any work.
void requireFileName(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        throw UsageError("\"" + path + "\" is a folder; --out names the coefficient file to write");
    }
}

}  // namespace

ExitStatus runEncodeCommand(const EncodeRequest& request, int& argc, char** argv) {
    // Refused before any work, as every bad argument is.
    if (!realFilesBuilt()) throw UsageError(std::string(kNoRealFiles));
    requireFileName(request.outFile);
    QCoreApplication app(argc, argv);
    try {
        const Picture picture = loadPictureFile(request.picture);
        auto bench = std::make_unique<Workbench>();
        for (const std::string& line : runSteps(*bench, picture, request.steps)) {
            std::cout << line << '\n';
        }
        const CodedCycle coded = codeCycle(*bench);
        // Whole or not at all: a full disk leaves the earlier file, or none.
        const std::string_view bytes(reinterpret_cast<const char*>(coded.file.data()),
                                     coded.file.size());
        if (const std::optional<std::string> failed = writeFileWhole(request.outFile, bytes)) {
            reportError(*failed);
            return ExitStatus::WriteFailed;
        }
        for (const std::string& line : codedCycleReport(*bench, coded)) std::cout << line << '\n';
        std::cout << "encode: wrote " << printable(request.outFile) << '\n';
        return ExitStatus::Done;
    } catch (const PictureLoadError& error) {
        reportError(error.what());
        return ExitStatus::Refused;
    }
}

ExitStatus runDecodeCommand(const DecodeRequest& request) {
    if (!realFilesBuilt()) throw UsageError(std::string(kNoRealFiles));
    requireOutputFolder(request.outDir);
    std::ifstream in(request.file, std::ios::binary);
    if (!in) {
        reportError("cannot read \"" + request.file + "\"");
        return ExitStatus::Refused;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) {
        reportError("cannot read \"" + request.file + "\"");
        return ExitStatus::Refused;
    }
    auto bench = std::make_unique<Workbench>();
    try {
        decodeCoefficientFile(*bench, bytes);
    } catch (const CoefficientFileError& error) {
        reportError("\"" + request.file + "\" is refused: " + error.what());
        return ExitStatus::Refused;
    }
    try {
        std::cout << decodeReport(*bench) << '\n';
        writeResults(*bench, request.outDir);
        std::cout << "wrote 11 panes (.png, .npy), 3 planes (.npy) and settings.txt to "
                  << printable(request.outDir) << '\n';
        return ExitStatus::Done;
    } catch (const OutputError& error) {
        reportError(error.what());
        return ExitStatus::WriteFailed;
    }
}

}  // namespace wavebench
