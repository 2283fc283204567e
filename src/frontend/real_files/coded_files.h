#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/workbench_state.h"
#include "colour/pane.h"
#include "colour/picture.h"
#include "frontend/figures/file_figures.h"
#include "frontend/lesson/lab_curve.h"
#include "frontend/sweep/sweep_runner.h"

namespace wavebench {

// Real files: our coefficient file (coefficient_file.h) and the other codecs' files
// (src/other_codecs). A build without them (WAVEBENCH_CODECS off, as the window's preset
// builds the twin) refuses every call below but realFilesBuilt() with kNoRealFiles.
bool realFilesBuilt();
inline constexpr std::string_view kNoRealFiles =
    "this build has no coefficient files or other codecs (configure with "
    "-DWAVEBENCH_CODECS=ON; it needs libzstd-dev, libjpeg62-turbo-dev, libopenjp2-7-dev and "
    "libwebp-dev)";

// A finished cycle's coefficient file and its figures: the file read back, the picture
// rebuilt from it and compared with Picture1. Throws UsageError without a finished cycle.
struct CodedCycle {
    std::vector<std::uint8_t> file;
    FileFigures figures;
};
CodedCycle codeCycle(const Workbench& bench);

// What the zoom window sets beside PictureF, like with like: the compared corner of
// Picture1 with its levels limited to 16..234, as the RGB split limits them before our
// codec sees them, coded as JPEG at the largest quality whose file is not larger than the
// cycle's coefficient file (largestJpegWithin) and decoded. Both files' pictures are
// compared with that limited source (the coding's own loss) and with Picture1; the range
// limit's own share is the limited source against Picture1. When even quality 1 is larger
// than ours, fits is false and quality 1 is what is shown. Throws UsageError without a
// finished cycle, OtherCodecError when libjpeg fails, LibJpegMissing when it cannot be
// opened.
struct JpegBeside {
    CodedCycle ours;
    int quality = 0;
    bool fits = false;
    FileFigures jpeg;  // psnrOverall against Picture1
    Pane decoded;      // the JPEG's picture where Picture1 holds the corner
    // PSNR overall against the limited source: our file's picture, the JPEG's.
    double oursLimitedPsnr = 0.0;
    double jpegLimitedPsnr = 0.0;
    // The limited source against Picture1: what the range limit alone costs (inf when every
    // level of the corner lies within 16..234).
    double rangeLimitPsnr = 0.0;
};
JpegBeside jpegBesideCycle(const Workbench& bench);

// What the zoom window's lab mode sets beside PictureF: the JPEG as jpegBesideCycle gives it,
// and the compared corner of Picture1 coded by the lab in kLabShownOptions at the size of
// our coefficient file (its rate control: the finest step whose file is not larger; when
// even the coarsest is larger, lab.fits is false and that is what is shown). Throws as
// jpegBesideCycle does.
struct LabBeside {
    JpegBeside jpeg;
    LabCornerCoded lab;
};
LabBeside labBesideCycle(const Workbench& bench);

// The twin's report of a coded cycle: the file's size and bits per colour pixel beside the
// entropy estimate, the PSNR of the picture rebuilt from it beside the unrounded planes'.
std::vector<std::string> codedCycleReport(const Workbench& bench, const CodedCycle& coded);

// The twin's report of a workbench rebuilt from a file: its region and settings.
std::string decodeReport(const Workbench& bench);

// Rebuilds the workbench from a coefficient file's bytes (rebuildFromPlanes). Throws
// CoefficientFileError with the reason for a file it refuses, leaving the workbench as it was.
void decodeCoefficientFile(Workbench& bench, std::span<const std::uint8_t> file);

// Another codec's row of a sweep: the picture's compared corner coded and decoded in memory,
// the decoded picture compared with it by the same figures as ours. The figures of our
// coefficients are NaN (FiguresGap::OtherCodec), and so is the limited PSNR, since such a
// codec does not limit levels to 16..234. Throws OtherCodecError (a std::runtime_error).
SweepMeasures measureOtherCodec(const Picture& picture, const SweepSetting& setting);

}  // namespace wavebench
