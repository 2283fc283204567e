#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "frontend/figures/file_figures.h"

namespace wavebench {

// The languages the front ends speak: the window and the page Russian by default, the
// twin and Python English.
enum class Language { Russian, English };

// What a figure counts in, which also says how a front end shows it.
enum class FigureUnit {
    Share,               // 0..1; shown as a percentage
    BitsPerCoefficient,  // zeroth-order entropy
    Decibels,            // PSNR, infinite for an exact rebuild
    Similarity,          // SSIM, -1..1
    Pixels,
    Bytes,         // a real file's size
    BitsPerPixel,  // a real file's size per colour pixel
};

// The lines the window's and the page's figures are shown in, in this order.
// FileSize and FilePsnr, the figures of a real file, are not among the window's lines.
enum class FigureLine {
    Psnr,
    LimitedPsnr,
    Ssim,
    Dropped,
    EnergyKept,
    Zeroed,
    Entropy,
    Picture,
    FileSize,
    FilePsnr
};

// Everything one figure of a cycle needs to be computed, shown and explained.
struct FigureInputs {
    const LossFigures& loss;
    const RebuildQuality& quality;
    const FileFigures* file = nullptr;  // none: no file was coded
};

// The columns a reader takes: the cycle's, which every front end shows, or those and after
// them the figures of a real file, which only encode and a sweep with codecs have.
enum class FigureSet { Cycle, WithFiles };

// One figure: the one row every reader of the figures takes it from (sweep.csv's column
// and sweep.json's list, Python's figures(), the window's figures tooltip, the page).
struct FigureColumn {
    std::string_view name;     // the CSV column and the Python key
    std::string_view meaning;  // what it is and how it is computed, in English
    FigureUnit unit;
    FigureLine line;
    std::string_view label;  // its part of the line ("R", "Cr"); empty for the line's headline
    double (*value)(const FigureInputs&);    // NaN when it cannot be had
    FiguresGap (*gap)(const FigureInputs&);  // why not, FiguresGap::None when it can
};

std::span<const FigureColumn> figureColumns(FigureSet set = FigureSet::Cycle);
// Any column of the table, a file's figures included.
const FigureColumn* figureColumn(std::string_view name);

// The value of every column of the set, in the table's order.
std::vector<double> figureValues(const FigureInputs& inputs, FigureSet set = FigureSet::Cycle);

// A line's title, its unit's name, and why a figure is missing, in a front end's language.
std::string_view figureLineTitle(FigureLine line, Language language);
std::string_view gapWords(FiguresGap gap, Language language);

// The unit as sweep.json names it: "share", "bits per coefficient", "dB", "SSIM", "pixels",
// "bytes", "bits per pixel".
std::string_view figureUnitName(FigureUnit unit);

// A value as the window and the page show it: a share as a percentage with two decimals,
// decibels with two ("∞" when exact), similarity with five, entropy and bits per pixel with
// three, pixels and bytes whole; "—" for NaN.
std::string shownFigure(double value, FigureUnit unit, Language language);

// The lines as a front end shows them, each its title, its headline value, its parts
// ("R 31.20 дБ") and, when the headline is missing, why.
struct FigureTextLine {
    FigureLine line;
    std::string title;
    std::string headline;
    std::vector<std::string> parts;
    std::string missing;  // empty unless the headline cannot be had
};
std::vector<FigureTextLine> figureTextLines(const FigureInputs& inputs, Language language);

}  // namespace wavebench
