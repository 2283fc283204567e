#include "cli/coefficient_file_command.h"

#include <QCoreApplication>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "cli/result_files.h"
#include "frontend/real_files/coded_files.h"
#include "frontend/real_files/coefficient_file.h"
#include "frontend/steps/printable.h"
#include "frontend/steps/step_runner.h"
#include "pictures/picture_loader.h"

namespace wavebench {

namespace {

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

ExitStatus runEncodeCommand(const EncodeRequest& request, int& argc, char** argv) {
    // Refused before any work, as every bad argument is.
    if (!realFilesBuilt()) throw UsageError(std::string(kNoRealFiles));
    QCoreApplication app(argc, argv);
    try {
        const Picture picture = loadPictureFile(request.picture);
        auto bench = std::make_unique<Workbench>();
        for (const std::string& line : runSteps(*bench, picture, request.steps)) {
            std::cout << line << '\n';
        }
        const CodedCycle coded = codeCycle(*bench);
        if (!writeBytes(request.outFile, coded.file)) {
            reportError("cannot write \"" + request.outFile + "\"");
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
