// The real files of a build without them: every request is refused with one message.
#include "frontend/real_files/coded_files.h"

#include "frontend/steps/usage.h"

namespace wavebench {

// Defines the same functions as the full build's source, so a program links one of the two, never
// both. Callers can ask here first and avoid the exceptions below.
bool realFilesBuilt() {
    return false;
}

CodedCycle codeCycle(const Workbench&) {
    // Refuses whatever the state of the workbench, which is why the parameters have no names.
    throw UsageError(std::string(kNoRealFiles));
}

JpegBeside jpegBesideCycle(const Workbench&) {
    throw UsageError(std::string(kNoRealFiles));
}

LabBeside labBesideCycle(const Workbench&) {
    throw UsageError(std::string(kNoRealFiles));
}

std::vector<std::string> codedCycleReport(const Workbench&, const CodedCycle&) {
    throw UsageError(std::string(kNoRealFiles));
}

std::string decodeReport(const Workbench&) {
    throw UsageError(std::string(kNoRealFiles));
}

// The throw comes before any write, so the caller's workbench keeps its contents.
void decodeCoefficientFile(Workbench&, std::span<const std::uint8_t>) {
    throw UsageError(std::string(kNoRealFiles));
}

SweepMeasures measureOtherCodec(const Picture&, const SweepSetting&) {
    throw UsageError(std::string(kNoRealFiles));
}

}  // namespace wavebench
