/*
 * Codes a finished cycle into a coefficient file and measures what comes back out of the bytes, on
 * its own or beside a JPEG and a lab coding. The comparisons build on one another: codeCycle makes
 * our file, jpegBesideCycle takes that file's size as the JPEG's budget, and labBesideCycle hands
 * the same size to the lab. These calls read the caller's workbench and rebuild into a separate
 * one; decoding a file is what writes into the caller's. The two report functions turn finished
 * results into text.
 */
#include "frontend/real_files/coded_files.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "codec/rounded_planes.h"
#include "codec/ssim.h"
#include "colour/colour_word.h"
#include "frontend/figures/compared_corner.h"
#include "frontend/figures/figures_table.h"
#include "frontend/real_files/coefficient_file.h"
#include "frontend/steps/usage.h"
#include "other_codecs/other_codecs.h"

namespace wavebench {

bool realFilesBuilt() {
    return true;
}

CodedCycle codeCycle(const Workbench& bench) {
    // This check comes before any figure is computed. jpegBesideCycle and labBesideCycle reach it
    // through their first call, so they have no check of their own.
    if (rebuildGap(bench) != FiguresGap::None) {
        throw UsageError("no finished cycle to code: load split ycbcr transform restore");
    }
    CodedCycle coded;
    coded.file = codeCoefficientFile(roundedPlanes(bench));
    // Read back from the bytes, as decode would: the figures are the file's, not the planes'.
    auto rebuilt = std::make_unique<Workbench>();
    rebuildFromPlanes(*rebuilt, readCoefficientFile(coded.file));
    const LossFigures loss = lossFigures(bench);
    const auto [w, h] = loss.compared;
    coded.figures.gap = FiguresGap::None;
    coded.figures.bytes = static_cast<double>(coded.file.size());
    // The bits are spread over the compared corner, not over the coefficient region, and the
    // JPEG's figure below uses the same corner, so the two rates can be set side by side.
    coded.figures.bitsPerPixel = bitsPerPixel(coded.file.size(), loss.compared);
    setDecodedFigures(coded.figures, paneCorner(bench.panes[PaneId::Picture1], w, h),
                      paneCorner(rebuilt->panes[PaneId::PictureF], w, h));
    return coded;
}

namespace {

// Each colour level limited to the working range, as the RGB split limits Picture1's.
Picture limitedToWorkingRange(Picture picture) {
    for (ColourWord& word : picture.pixels) {
        ColourWord limited = 0;
        for (int shift : {0, 8, 16}) {
            // A word packs three 8-bit levels, each cut out, clamped and put back at its own
            // shift. With the range 16..234, 0xFF0A80 becomes 0xEA1080: 255 drops to 234, 10 rises
            // to 16 and 128 stays. Bits above the three levels come out as 0.
            const std::int32_t level =
                std::clamp((word >> shift) & 0xFF, kWorkingLow, kWorkingHigh);
            limited |= level << shift;
        }
        word = limited;
    }
    return picture;
}

}  // namespace

JpegBeside jpegBesideCycle(const Workbench& bench) {
    JpegBeside beside;
    // Comes first because it refuses an unfinished cycle and because the size of its file is the
    // budget for the JPEG search.
    beside.ours = codeCycle(bench);
    const PictureExtent corner = lossFigures(bench).compared;
    const auto [w, h] = corner;
    const Pane& picture1 = bench.panes[PaneId::Picture1];
    // Two references are kept: source has Picture1's own levels, limited has them clamped. The
    // figures of both files use source, the limited PSNRs use limited, and comparing the two with
    // each other isolates the cost of clamping.
    const Pane source = paneCorner(picture1, w, h);
    const Picture limitedPicture = limitedToWorkingRange(cornerPicture(picture1, corner));
    Pane limited(w, h);
    limited.setPicture(limitedPicture);

    // The budget is the whole coefficient file, header included, against the whole JPEG file.
    JpegWithin jpeg = largestJpegWithin(limitedPicture, beside.ours.file.size());
    beside.quality = jpeg.quality;
    beside.fits = jpeg.fits;
    beside.decoded.setPicture(jpeg.coded.decoded);
    beside.jpeg.gap = FiguresGap::None;
    beside.jpeg.bytes = static_cast<double>(jpeg.coded.file.size());
    beside.jpeg.bitsPerPixel = bitsPerPixel(jpeg.coded.file.size(), corner);
    // The decoded JPEG is cut to the same corner as the references, so every comparison covers
    // equal areas.
    const Pane jpegCorner = paneCorner(beside.decoded, w, h);
    setDecodedFigures(beside.jpeg, source, jpegCorner);

    // Our file's picture, read back from its bytes as codeCycle reads it.
    auto rebuilt = std::make_unique<Workbench>();
    // A second reading is needed because codeCycle returns the bytes and figures but not the
    // rebuilt picture.
    rebuildFromPlanes(*rebuilt, readCoefficientFile(beside.ours.file));
    beside.oursLimitedPsnr =
        colourPsnr(limited, paneCorner(rebuilt->panes[PaneId::PictureF], w, h)).overall;
    beside.jpegLimitedPsnr = colourPsnr(limited, jpegCorner).overall;
    beside.rangeLimitPsnr = colourPsnr(source, limited).overall;
    return beside;
}

LabBeside labBesideCycle(const Workbench& bench) {
    JpegBeside jpeg = jpegBesideCycle(bench);
    // Has to be read before the return: the braces are evaluated left to right, so jpeg has
    // already been moved from when the lab call runs, and its file would then be empty.
    const double budget = static_cast<double>(jpeg.ours.file.size());
    // Built in place: a pane is copied, never assigned.
    return {std::move(jpeg),
            codeCornerWithLab(bench, kLabShownOptions, {lab::RateTarget::Kind::Bytes, budget})};
}

std::vector<std::string> codedCycleReport(const Workbench& bench, const CodedCycle& coded) {
    const LossFigures loss = lossFigures(bench);
    const RebuildQuality quality = rebuildQuality(bench);
    // Holds a pointer to coded.figures, not a copy, so coded has to outlive it.
    const FigureInputs inputs{loss, quality, &coded.figures};
    auto shown = [&](std::string_view name) {
        // The lookup's result is dereferenced unchecked, so each name passed to shown must be one
        // the figures table has.
        const FigureColumn& column = *figureColumn(name);
        return shownFigure(column.value(inputs), column.unit, Language::English);
    };
    const std::string entropyEstimate =
        shownFigure(loss.bitsPerColourPixel(), FigureUnit::BitsPerPixel, Language::English);
    return {"encode: the coefficient file: " + shown("file_bytes") + " bytes, " +
                shown("file_bits_per_pixel") + " bits per colour pixel over " +
                shown("compared_pixels") + " pixels (entropy estimate " + entropyEstimate + ")",
            "encode: PSNR of the picture rebuilt from the file against Picture1: " +
                shown("file_psnr_overall") + " (from the unrounded planes " +
                shown("psnr_overall") + ")"};
}

std::string decodeReport(const Workbench& bench) {
    // Needs a workbench whose cycle has a last transform, since the record is read without a
    // check.
    const TransformRecord& record = *bench.cycle.lastTransform;
    std::string line = "decode: " + std::to_string(record.w) + " x " + std::to_string(record.h) +
                       " coefficients a channel; thresholds";
    for (Channel channel : kChannels) {
        // Cr heads the channel order, so it follows the heading after a space and the others after
        // a comma. Reordering kChannels would misplace the separators here and in the level
        // counts.
        line += std::string(channel == Channel::Cr ? " " : ", ") +
                std::string(channelName(channel)) + " " +
                std::to_string(record.of(channel).threshold);
    }
    line += "; level counts";
    for (Channel channel : kChannels) {
        line += std::string(channel == Channel::Cr ? " " : ", ") +
                std::string(channelName(channel)) + " " +
                std::to_string(record.of(channel).levelCount);
    }
    return line +
           "; restored into PictureCr, PictureY, PictureCb, R, G, B and PictureF (Picture1 stays "
           "empty: the file holds no source)";
}

void decodeCoefficientFile(Workbench& bench, std::span<const std::uint8_t> file) {
    // The file is read and checked in full before the workbench is touched, so a refused file
    // throws while the old contents are still whole.
    const RoundedPlanes planes = readCoefficientFile(file);
    rebuildFromPlanes(bench, planes);
}

}  // namespace wavebench
