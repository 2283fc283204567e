/*
 * Keeps one table of the figures that can be reported, and reads, names and formats them from it.
 * A column ties a name and a description to a unit, a display line, a label, a function that reads
 * the value from FigureInputs and another that tells why it may be missing. The lookup, the list
 * of values and the text lines all walk this table, so its order is also the order of their
 * results. A missing figure travels as NaN and turns into a dash only when shown, with the reason
 * put into words separately.
 */
#include "frontend/figures/figures_table.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace wavebench {

namespace {

// Marks a figure that cannot be given. NaN compares unequal even to itself, so test for it with
// std::isnan, as shownFigure does, and not with ==.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// This and the next gap functions let a column name the part of the inputs its value depends on.
// The reasons are kept apart because one figure can be there while another is not:
// quality.ssimGap, for example, is separate from quality.gap, so the limited PSNR can be shown
// where SSIM has no value.
FiguresGap transformGap(const FigureInputs& in) {
    return in.loss.transformGap;
}
FiguresGap rebuildGapOf(const FigureInputs& in) {
    return in.loss.rebuildGap;
}
FiguresGap ssimGap(const FigureInputs& in) {
    return in.quality.ssimGap;
}
FiguresGap qualityGap(const FigureInputs& in) {
    return in.quality.gap;
}
// Tests that there is a file before asking for its own gap, so the inputs may come without one.
// The file readers below rely on this order.
FiguresGap fileGap(const FigureInputs& in) {
    return in.file ? in.file->gap : FiguresGap::NoFile;
}
template <typename Read>
double ofFile(const FigureInputs& in, Read read) {
    // The reader runs only when fileGap says None, which also means in.file is set; that makes the
    // dereference valid. Otherwise the reader is not called and the result is NaN.
    return fileGap(in) == FiguresGap::None ? read(*in.file) : kMissing;
}
// The file's own gap comes first, and only a file with figures is asked about its SSIM. For an 8 x
// 8 picture, with a file gap of None and an SSIM gap of PictureTooSmall, file_bytes is still given
// while file_ssim is NaN with that reason.
FiguresGap fileSsimGap(const FigureInputs& in) {
    return fileGap(in) == FiguresGap::None ? in.file->ssimGap : fileGap(in);
}
// A width above 0 stands for a loaded picture; neither the height nor the compared corner is
// looked at.
FiguresGap pictureGap(const FigureInputs& in) {
    return in.loss.picture.width > 0 ? FiguresGap::None : FiguresGap::NoPicture;
}

// A figure of the last transform, NaN without one.
template <typename Read>
double ofTransform(const FigureInputs& in, Read read) {
    // read sees the loss figures only when the transform's gap is None, so the readers passed in
    // need no check of their own.
    return in.loss.transformGap == FiguresGap::None ? read(in.loss) : kMissing;
}

// c indexes the threshold effects in the order Cr, Y, Cb: the table passes 0 for its _cr columns,
// 1 for _y and 2 for _cb. The lambda holds c and read by reference, which is fine because
// ofTransform calls it before returning.
double channelOf(const FigureInputs& in, std::size_t c, double (*read)(const ThresholdEffect&)) {
    return ofTransform(in, [&](const LossFigures& f) { return read(f.threshold[c]); });
}
// Takes the effect stored for all three channels together; the overall share is not worked out
// here from the three single ones.
double overallOf(const FigureInputs& in, double (*read)(const ThresholdEffect&)) {
    return ofTransform(in, [&](const LossFigures& f) { return read(f.thresholdOverall); });
}
double zeroedShare(const ThresholdEffect& e) {
    return e.zeroed.share();
}
double droppedShare(const ThresholdEffect& e) {
    return e.dropped.share();
}
double energyShare(const ThresholdEffect& e) {
    return e.energy.share();
}

using Column = FigureColumn;
using U = FigureUnit;
using L = FigureLine;

// One line a figure; the first columns keep their places so that scripts reading sweep.csv
// by position still work, and new ones go at the end.
// clang-format off
const Column kFigureColumns[] = {
    {"zeroed_cr", "share of Cr's detail coefficients that are 0 after the transform, whether the threshold dropped them or they were 0 already", U::Share, L::Zeroed, "Cr",
     [](const FigureInputs& in) { return channelOf(in, 0, zeroedShare); }, transformGap},
    {"zeroed_y", "share of Y's detail coefficients that are 0 after the transform", U::Share, L::Zeroed, "Y",
     [](const FigureInputs& in) { return channelOf(in, 1, zeroedShare); }, transformGap},
    {"zeroed_cb", "share of Cb's detail coefficients that are 0 after the transform", U::Share, L::Zeroed, "Cb",
     [](const FigureInputs& in) { return channelOf(in, 2, zeroedShare); }, transformGap},
    {"zeroed_overall", "share of the detail coefficients of all three channels that are 0 after the transform", U::Share, L::Zeroed, "",
     [](const FigureInputs& in) { return overallOf(in, zeroedShare); }, transformGap},

    {"entropy_cr", "size estimate: zeroth-order entropy of Cr's coefficient region after rounding every coefficient to a whole number (ties to even), what an ideal coder knowing only how often each value occurs would need; a lower bound for such a coder, not the size of a real file. Uncompressed, a channel is 8 bits", U::BitsPerCoefficient, L::Entropy, "Cr",
     [](const FigureInputs& in) { return in.loss.entropy[0]; }, transformGap},
    {"entropy_y", "as entropy_cr, of Y's coefficients", U::BitsPerCoefficient, L::Entropy, "Y",
     [](const FigureInputs& in) { return in.loss.entropy[1]; }, transformGap},
    {"entropy_cb", "as entropy_cr, of Cb's coefficients", U::BitsPerCoefficient, L::Entropy, "Cb",
     [](const FigureInputs& in) { return in.loss.entropy[2]; }, transformGap},
    {"entropy_overall", "the mean of the three, bits per channel sample; times 3 gives bits per colour pixel, to compare with 24", U::BitsPerCoefficient, L::Entropy, "",
     [](const FigureInputs& in) { return in.loss.entropyOverall; }, transformGap},

    {"psnr_r", "PSNR of PictureF's red against Picture1's, peak 255, over the picture's own pixels (compared_pixels); inf where the two are equal", U::Decibels, L::Psnr, "R",
     [](const FigureInputs& in) { return in.loss.psnr.red; }, rebuildGapOf},
    {"psnr_g", "PSNR of the green levels, as psnr_r", U::Decibels, L::Psnr, "G",
     [](const FigureInputs& in) { return in.loss.psnr.green; }, rebuildGapOf},
    {"psnr_b", "PSNR of the blue levels, as psnr_r", U::Decibels, L::Psnr, "B",
     [](const FigureInputs& in) { return in.loss.psnr.blue; }, rebuildGapOf},
    {"psnr_overall", "PSNR from the mean squared error over all three colours of the picture's own pixels", U::Decibels, L::Psnr, "",
     [](const FigureInputs& in) { return in.loss.psnr.overall; }, rebuildGapOf},

    {"psnr_limited_r", "as psnr_r, against Picture1 with its levels first limited to 16..234 as the RGB split limits them", U::Decibels, L::LimitedPsnr, "R",
     [](const FigureInputs& in) { return in.quality.limitedPsnr.red; }, qualityGap},
    {"psnr_limited_g", "as psnr_g against the limited source", U::Decibels, L::LimitedPsnr, "G",
     [](const FigureInputs& in) { return in.quality.limitedPsnr.green; }, qualityGap},
    {"psnr_limited_b", "as psnr_b against the limited source", U::Decibels, L::LimitedPsnr, "B",
     [](const FigureInputs& in) { return in.quality.limitedPsnr.blue; }, qualityGap},
    {"psnr_limited_overall", "as psnr_overall against the limited source", U::Decibels, L::LimitedPsnr, "",
     [](const FigureInputs& in) { return in.quality.limitedPsnr.overall; }, qualityGap},

    {"ssim", "mean of the SSIM of red, green and blue (Wang et al. 2004: 11 x 11 Gaussian window, sigma 1.5) over the picture's own pixels; nan for a picture narrower or lower than 11", U::Similarity, L::Ssim, "",
     [](const FigureInputs& in) { return in.quality.ssim.mean; }, ssimGap},

    {"dropped_cr", "share of Cr's detail coefficients the threshold dropped: not 0 before it, 0 after it", U::Share, L::Dropped, "Cr",
     [](const FigureInputs& in) { return channelOf(in, 0, droppedShare); }, transformGap},
    {"dropped_y", "share of Y's detail coefficients the threshold dropped", U::Share, L::Dropped, "Y",
     [](const FigureInputs& in) { return channelOf(in, 1, droppedShare); }, transformGap},
    {"dropped_cb", "share of Cb's detail coefficients the threshold dropped", U::Share, L::Dropped, "Cb",
     [](const FigureInputs& in) { return channelOf(in, 2, droppedShare); }, transformGap},
    {"dropped_overall", "share of the detail coefficients of all three channels the thresholds dropped", U::Share, L::Dropped, "",
     [](const FigureInputs& in) { return overallOf(in, droppedShare); }, transformGap},

    {"energy_kept_cr", "share of the energy (sum of squares) of Cr's detail coefficients before the threshold that the threshold kept; 1 when there was none", U::Share, L::EnergyKept, "Cr",
     [](const FigureInputs& in) { return channelOf(in, 0, energyShare); }, transformGap},
    {"energy_kept_y", "share of Y's detail energy the threshold kept", U::Share, L::EnergyKept, "Y",
     [](const FigureInputs& in) { return channelOf(in, 1, energyShare); }, transformGap},
    {"energy_kept_cb", "share of Cb's detail energy the threshold kept", U::Share, L::EnergyKept, "Cb",
     [](const FigureInputs& in) { return channelOf(in, 2, energyShare); }, transformGap},
    {"energy_kept_overall", "share of the detail energy of all three channels the thresholds kept", U::Share, L::EnergyKept, "",
     [](const FigureInputs& in) { return overallOf(in, energyShare); }, transformGap},

    {"ssim_r", "SSIM of the red levels, as ssim", U::Similarity, L::Ssim, "R",
     [](const FigureInputs& in) { return in.quality.ssim.red; }, ssimGap},
    {"ssim_g", "SSIM of the green levels, as ssim", U::Similarity, L::Ssim, "G",
     [](const FigureInputs& in) { return in.quality.ssim.green; }, ssimGap},
    {"ssim_b", "SSIM of the blue levels, as ssim", U::Similarity, L::Ssim, "B",
     [](const FigureInputs& in) { return in.quality.ssim.blue; }, ssimGap},

    {"picture_width", "width of the loaded picture in pixels", U::Pixels, L::Picture, "W",
     [](const FigureInputs& in) { return pictureGap(in) == FiguresGap::None ? double(in.loss.picture.width) : kMissing; }, pictureGap},
    {"picture_height", "height of the loaded picture in pixels", U::Pixels, L::Picture, "H",
     [](const FigureInputs& in) { return pictureGap(in) == FiguresGap::None ? double(in.loss.picture.height) : kMissing; }, pictureGap},
    {"compared_pixels", "pixels PSNR and SSIM compare: the loaded picture's top-left min(width, 128) x min(height, 128), the part the panes show (with a region, the picture is the region cut out of the file)", U::Pixels, L::Picture, "",
     [](const FigureInputs& in) { return pictureGap(in) == FiguresGap::None ? double(in.loss.compared.width) * in.loss.compared.height : kMissing; }, pictureGap},

    // A real file's figures, read only where one was coded (FigureSet::WithFiles).
    {"file_bytes", "size of the real file: for wavebench the coefficient file of encode (the rounded planes coded by zstd, header included, docs/coefficient-file.md), for jpeg, jpeg2000 and webp that codec's file of the same corner", U::Bytes, L::FileSize, "",
     [](const FigureInputs& in) { return ofFile(in, [](const FileFigures& f) { return f.bytes; }); }, fileGap},
    {"file_bits_per_pixel", "8 x file_bytes / compared_pixels: the real file's bits per colour pixel, to set beside 3 x entropy_overall, the estimate (24 uncompressed)", U::BitsPerPixel, L::FileSize, "bpp",
     [](const FigureInputs& in) { return ofFile(in, [](const FileFigures& f) { return f.bitsPerPixel; }); }, fileGap},
    {"file_psnr_overall", "as psnr_overall, of the picture decoded from the real file: for wavebench the restore of the rounded planes, beside psnr_overall's restore of the unrounded ones", U::Decibels, L::FilePsnr, "",
     [](const FigureInputs& in) { return ofFile(in, [](const FileFigures& f) { return f.psnrOverall; }); }, fileGap},
    {"file_ssim", "as ssim, of the picture decoded from the real file over the same pixels: for wavebench the restore of the rounded planes, beside ssim's restore of the unrounded ones; nan for a picture narrower or lower than 11", U::Similarity, L::FilePsnr, "SSIM",
     [](const FigureInputs& in) { return fileSsimGap(in) == FiguresGap::None ? in.file->ssim : kMissing; }, fileSsimGap},
};
// The cycle's columns come first; a file's follow them.
constexpr std::size_t kCycleColumns = std::size(kFigureColumns) - 4;
// clang-format on

}  // namespace

// Without files the result is the table less its last four columns, so the four file columns must
// stay at the end, and the 4 in kCycleColumns must change with their number. The span points into
// the static table and stays valid for the whole run.
std::span<const FigureColumn> figureColumns(FigureSet set) {
    const std::span<const FigureColumn> all = kFigureColumns;
    return set == FigureSet::WithFiles ? all : all.first(kCycleColumns);
}

// Searches the whole table, file columns included, whichever set the caller works with. The name
// must match exactly, upper and lower case included; an unknown one gives a null pointer. The
// result points into the static table, so the caller must not free it.
const FigureColumn* figureColumn(std::string_view name) {
    for (const FigureColumn& column : kFigureColumns) {
        if (column.name == name) return &column;
    }
    return nullptr;
}

// Element i belongs to column i of figureColumns(set). A figure that is missing still takes its
// place, so later values do not shift. Callers that need the reason ask the column's gap function,
// as figureTextLines does.
std::vector<double> figureValues(const FigureInputs& inputs, FigureSet set) {
    std::vector<double> values;
    for (const FigureColumn& column : figureColumns(set)) values.push_back(column.value(inputs));
    return values;
}

// The views returned here point at string literals and so stay valid after the call. The switch
// has no default, which lets a compiler warn when a new FigureLine has no title; the empty string
// at the end serves values outside the enumeration.
std::string_view figureLineTitle(FigureLine line, Language language) {
    const bool ru = language == Language::Russian;
    switch (line) {
        case FigureLine::Psnr:
            return ru ? "PSNR к Picture1" : "PSNR against Picture1";
        case FigureLine::LimitedPsnr:
            return ru ? "PSNR к исходному в 16..234" : "PSNR against the source limited to 16..234";
        case FigureLine::Ssim:
            return "SSIM";
        case FigureLine::Dropped:
            return ru ? "Разности, отброшенные порогом"
                      : "Detail coefficients the threshold dropped";
        case FigureLine::EnergyKept:
            return ru ? "Энергия разностей, оставленная порогом"
                      : "Detail energy the threshold kept";
        case FigureLine::Zeroed:
            return ru ? "Разности, равные 0 после преобразования"
                      : "Detail coefficients 0 after the transform";
        case FigureLine::Entropy:
            return ru ? "Энтропия коэффициентов, бит на пиксель"
                      : "Coefficient entropy, bits per pixel";
        case FigureLine::Picture:
            return ru ? "Сравнено пикселей изображения" : "Picture pixels compared";
        case FigureLine::FileSize:
            return ru ? "Размер файла" : "Real file size";
        case FigureLine::FilePsnr:
            return ru ? "PSNR изображения из файла" : "PSNR of the picture decoded from the file";
    }
    return "";
}

// None gives an empty text, so figureTextLines can store the result without a test: an empty
// missing text there means that the headline's gap function found no reason against it.
std::string_view gapWords(FiguresGap gap, Language language) {
    const bool ru = language == Language::Russian;
    switch (gap) {
        case FiguresGap::None:
            return "";
        case FiguresGap::NoPicture:
            return ru ? "нет загруженного изображения" : "no picture is loaded";
        case FiguresGap::NoTransform:
            return ru ? "коэффициенты получены не из загруженного изображения"
                      : "the coefficients are not a transform of the loaded picture";
        case FiguresGap::NoRestore:
            return ru ? "после преобразования не было восстановления"
                      : "no restore since the last transform";
        case FiguresGap::PictureTooSmall:
            return ru ? "изображение меньше окна SSIM (11 x 11)"
                      : "the picture is smaller than the SSIM window (11 x 11)";
        case FiguresGap::NoFile:
            return ru ? "файл не кодировался" : "no file was coded";
        case FiguresGap::OtherCodec:
            return ru ? "величина вейвлет-кодека, не этого"
                      : "a figure of the wavelet codec, not of this one";
    }
    return "";
}

// Takes no language, unlike the titles and gap words: these names are the same whichever language
// is shown.
std::string_view figureUnitName(FigureUnit unit) {
    switch (unit) {
        case FigureUnit::Share:
            return "share";
        case FigureUnit::BitsPerCoefficient:
            return "bits per coefficient";
        case FigureUnit::Decibels:
            return "dB";
        case FigureUnit::Similarity:
            return "SSIM";
        case FigureUnit::Pixels:
            return "pixels";
        case FigureUnit::Bytes:
            return "bytes";
        case FigureUnit::BitsPerPixel:
            return "bits per pixel";
    }
    return "";
}

std::string shownFigure(double value, FigureUnit unit, Language language) {
    // Comes before the switch so that a missing figure looks the same in every unit and NaN never
    // reaches snprintf.
    if (std::isnan(value)) return "—";
    char text[64];
    switch (unit) {
        case FigureUnit::Share:
            std::snprintf(text, sizeof text, "%.2f %%", 100.0 * value);
            break;
        case FigureUnit::BitsPerCoefficient:
        case FigureUnit::BitsPerPixel:
            std::snprintf(text, sizeof text, "%.3f", value);
            break;
        case FigureUnit::Decibels:
            // An exact rebuild has no noise at all.
            if (std::isinf(value)) return "∞";
            // Two decimals and the unit's word in the chosen language: 38.456 gives "38.46 dB". An
            // infinite value has already returned above.
            std::snprintf(text, sizeof text, "%.2f %s", value,
                          language == Language::Russian ? "дБ" : "dB");
            break;
        case FigureUnit::Similarity:
            std::snprintf(text, sizeof text, "%.5f", value);
            break;
        case FigureUnit::Pixels:
        case FigureUnit::Bytes:
            // These are whole numbers carried in doubles, so no decimals are shown: a compared
            // corner of 128 x 128 reads "16384".
            std::snprintf(text, sizeof text, "%.0f", value);
            break;
    }
    return text;
}

// Gathers the columns into one entry per display line. Within an entry the column without a label
// becomes the headline and the labelled ones become parts, in table order: the PSNR line has
// psnr_overall as its headline and R, G and B as its parts.
std::vector<FigureTextLine> figureTextLines(const FigureInputs& inputs, Language language) {
    // Sets the order of the lines, which differs from the table's: PSNR comes first here, while
    // the table starts with the zeroed shares. FileSize and FilePsnr are not listed, so the file
    // columns are skipped below and their readers are not called.
    constexpr FigureLine kOrder[] = {
        FigureLine::Psnr,       FigureLine::LimitedPsnr, FigureLine::Ssim,    FigureLine::Dropped,
        FigureLine::EnergyKept, FigureLine::Zeroed,      FigureLine::Entropy, FigureLine::Picture};
    std::vector<FigureTextLine> lines;
    for (FigureLine line : kOrder) {
        FigureTextLine text{line, std::string(figureLineTitle(line, language)), "", {}, ""};
        // Goes through the whole table for each line because a line's columns need not be
        // neighbours: ssim stands well before ssim_r, ssim_g and ssim_b, with the dropped and
        // energy columns between them.
        for (const FigureColumn& column : kFigureColumns) {
            if (column.line != line) continue;
            const std::string shown = shownFigure(column.value(inputs), column.unit, language);
            // Only the unlabelled column sets the missing text, so the reason given for a line is
            // its headline's. Keep one such column per line, since a second would overwrite the
            // first one's headline and reason.
            if (column.label.empty()) {
                text.headline = shown;
                text.missing = std::string(gapWords(column.gap(inputs), language));
            } else {
                // A part is its label and its shown value, such as "R 38.46 dB". A part without a
                // value keeps its place as "R —", with no reason of its own.
                text.parts.push_back(std::string(column.label) + " " + shown);
            }
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

}  // namespace wavebench
