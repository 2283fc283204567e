/*
 * Turns a picture into one coded file and a coded file back into a folder of results, with two
 * codecs side by side. On encoding, the request's lab setting picks the codec; on decoding, the
 * file's own bytes do. Each run command makes its checks and reads its input, then hands over to
 * one helper per codec, which does the work, prints the report and returns the exit status. A
 * UsageError goes on to the caller, while unreadable input, refused files and failed writes are
 * reported here and become a status.
 */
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
#include "codec/lab/lab_file.h"
#include "frontend/files/whole_file.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/real_files/coefficient_file.h"
#include "frontend/real_files/lab_files.h"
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
    // A name that does not exist yet gives the status "not found" rather than an exception, so a
    // new file passes. Since symlink_status does not follow links, a link to a folder passes too
    // and only a real folder is refused.
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        throw UsageError("\"" + path + "\" is a folder; --out names the coefficient file to write");
    }
}

// The file whole or not at all; false after the failure is reported.
bool writeCodedFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The view carries its length, so zero bytes inside the coded data do not cut it short.
    const std::optional<std::string> failed = writeFileWhole(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (failed) reportError(*failed);
    return !failed;
}

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::cout << line << '\n';
}

// The steps run first, because codeCycle works on the planes they leave in the bench. Their report
// is printed before the file is written, so it still appears when the write fails; the report on
// the coded file does not.
ExitStatus encodeCycle(const EncodeRequest& request, const Picture& picture) {
    auto bench = std::make_unique<Workbench>();
    printLines(runSteps(*bench, picture, request.steps));
    const CodedCycle coded = codeCycle(*bench);
    if (!writeCodedFile(request.outFile, coded.file)) return ExitStatus::WriteFailed;
    printLines(codedCycleReport(*bench, coded));
    return ExitStatus::Done;
}

// Needs request.lab to hold a value, which runEncodeCommand checks before choosing this path.
ExitStatus encodeLab(const EncodeRequest& request, const Picture& picture) {
    const LabCoded coded = codeLabCorner(picture, labConfigOf(*request.lab));
    if (!writeCodedFile(request.outFile, coded.encoded.file)) return ExitStatus::WriteFailed;
    printLines(labEncodeReport(coded));
    return ExitStatus::Done;
}

ExitStatus decodeLab(const DecodeRequest& request, const std::vector<std::uint8_t>& bytes) {
    lab::LabDecoded decoded;
    // Only the decoding is inside the try, so a refused file ends here before anything is written
    // to the output folder.
    try {
        decoded = lab::decodeLab(bytes);
    } catch (const lab::LabFileError& error) {
        reportError("\"" + request.file + "\" is refused: " + error.what());
        return ExitStatus::Refused;
    }
    printLines(labDecodeReport(decoded, bytes.size()));
    writeLabResults(decoded.picture, lab::formatLabConfig(decoded.config), request.outDir);
    std::cout << "wrote PictureF (.png, .npy) and lab.txt to " << printable(request.outDir) << '\n';
    return ExitStatus::Done;
}

ExitStatus decodeCycle(const DecodeRequest& request, const std::vector<std::uint8_t>& bytes) {
    auto bench = std::make_unique<Workbench>();
    try {
        decodeCoefficientFile(*bench, bytes);
    } catch (const CoefficientFileError& error) {
        reportError("\"" + request.file + "\" is refused: " + error.what());
        return ExitStatus::Refused;
    }
    std::cout << decodeReport(*bench) << '\n';
    writeResults(*bench, request.outDir);
    std::cout << "wrote 11 panes (.png, .npy), 3 planes (.npy) and settings.txt to "
              << printable(request.outDir) << '\n';
    return ExitStatus::Done;
}

}  // namespace

ExitStatus runEncodeCommand(const EncodeRequest& request, int& argc, char** argv) {
    // Refused before any work, as every bad argument is. The lab needs no other codec.
    if (!request.lab && !realFilesBuilt()) throw UsageError(std::string(kNoRealFiles));
    requireFileName(request.outFile);
    // Qt keeps a reference to argc for as long as the application object lives, which is why the
    // count is passed down by reference from the caller.
    QCoreApplication app(argc, argv);
    try {
        const Picture picture = loadPictureFile(request.picture);
        const ExitStatus status =
            request.lab ? encodeLab(request, picture) : encodeCycle(request, picture);
        if (status == ExitStatus::Done) {
            std::cout << "encode: wrote " << printable(request.outFile) << '\n';
        }
        return status;
    } catch (const PictureLoadError& error) {
        reportError(error.what());
        return ExitStatus::Refused;
    }
}

ExitStatus runDecodeCommand(const DecodeRequest& request) {
    requireOutputFolder(request.outDir);
    std::ifstream in(request.file, std::ios::binary);
    if (!in) {
        reportError("cannot read \"" + request.file + "\"");
        return ExitStatus::Refused;
    }
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function named bytes.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) {
        reportError("cannot read \"" + request.file + "\"");
        return ExitStatus::Refused;
    }
    // A lab file names itself by its magic; anything else is read as a coefficient file,
    // which refuses what it is not.
    const bool lab = isLabFile(bytes);
    // This can only be decided once the file is read, since its content tells which codec it
    // needs. A lab file is decoded even in a build without the real file codecs.
    if (!lab && !realFilesBuilt()) throw UsageError(std::string(kNoRealFiles));
    try {
        return lab ? decodeLab(request, bytes) : decodeCycle(request, bytes);
    } catch (const OutputError& error) {
        reportError(error.what());
        return ExitStatus::WriteFailed;
    }
}

}  // namespace wavebench
