// The browser page's way into the core: one workbench and plain C functions over it, called
// from JavaScript through the module's exports. Arrays are handed over as pointers into the
// module's memory, valid until the next call, so the page copies nothing it only reads.

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "codec/commands.h"
#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "colour/alpha_over.h"
#include "colour/display.h"

namespace wavebench {
namespace {

// On the heap: the planes alone are 3 x 90 KiB, more than the module's stack.
std::unique_ptr<Workbench>& instance() {
    static auto workbench = std::make_unique<Workbench>();
    return workbench;
}
Workbench& bench() {
    return *instance();
}

// The copy live mode starts from (see wb_keep).
std::unique_ptr<Workbench>& keptWorkbench() {
    static std::unique_ptr<Workbench> kept;
    return kept;
}

bool validPane(int pane) {
    return pane >= 0 && pane < static_cast<int>(kPaneCount);
}
bool validField(int field) {
    return field >= 0 && field < static_cast<int>(kSettingsFields.size());
}
bool validChannel(int channel) {
    return channel >= 0 && channel < static_cast<int>(kChannels.size());
}

const Pane& paneAt(int pane) {
    return bench().panes[kAllPanes[static_cast<std::size_t>(pane)]];
}

// The loss figures a finished cycle is judged by, in the order the page shows them: PSNR
// R, G, B, overall (dB, infinite where exact); the share of detail coefficients the
// threshold dropped, Cr, Y, Cb; the entropy of the rounded planes in bits per
// coefficient, Cr, Y, Cb.
using FigureList = std::array<double, 10>;

FigureList gatherLossFigures(const Workbench& b) {
    const LossFigures loss = lossFigures(b);
    FigureList figures{loss.psnr.red, loss.psnr.green, loss.psnr.blue, loss.psnr.overall};
    for (std::size_t c = 0; c < kChannels.size(); ++c) {
        figures[4 + c] = loss.zeroed[c].share();
        figures[7 + c] = loss.entropy[c];
    }
    return figures;
}

}  // namespace
}  // namespace wavebench

using namespace wavebench;

extern "C" {

EMSCRIPTEN_KEEPALIVE int wb_pane_count() {
    return static_cast<int>(kPaneCount);
}

EMSCRIPTEN_KEEPALIVE const char* wb_pane_name(int pane) {
    if (!validPane(pane)) return "";
    // paneName views a literal, so its bytes are terminated.
    return paneName(kAllPanes[static_cast<std::size_t>(pane)]).data();
}

EMSCRIPTEN_KEEPALIVE int wb_pane_width(int pane) {
    return validPane(pane) ? paneAt(pane).width() : 0;
}
EMSCRIPTEN_KEEPALIVE int wb_pane_height(int pane) {
    return validPane(pane) ? paneAt(pane).height() : 0;
}

// The pane's colour words, row by row (width x height int32).
EMSCRIPTEN_KEEPALIVE const ColourWord* wb_pane_words(int pane) {
    return validPane(pane) ? paneAt(pane).words().data() : nullptr;
}

// What the pane shows, as the RGBA bytes of a canvas's ImageData, by the display rule.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* wb_pane_rgba(int pane) {
    static std::vector<std::uint8_t> rgba;
    if (!validPane(pane)) return nullptr;
    const std::vector<ColourWord>& words = paneAt(pane).words();
    rgba.resize(4 * words.size());
    std::size_t i = 0;
    for (const ColourWord word : words) {
        const std::uint32_t rgb = displayRgb(word);
        rgba[i++] = static_cast<std::uint8_t>(rgb >> 16);
        rgba[i++] = static_cast<std::uint8_t>(rgb >> 8);
        rgba[i++] = static_cast<std::uint8_t>(rgb);
        rgba[i++] = 255;
    }
    return rgba.data();
}

// A coefficient plane, Cr, Y or Cb (152 x 152 float32, x fastest).
EMSCRIPTEN_KEEPALIVE const float* wb_wave(int channel) {
    return validChannel(channel) ? bench().wave(kChannels[static_cast<std::size_t>(channel)]).data()
                                 : nullptr;
}
EMSCRIPTEN_KEEPALIVE int wb_wave_side() {
    return Plane::kSide;
}

EMSCRIPTEN_KEEPALIVE int wb_field_count() {
    return static_cast<int>(kSettingsFields.size());
}

EMSCRIPTEN_KEEPALIVE const char* wb_field_name(int field) {
    static std::string name;
    name = validField(field) ? fieldName(kSettingsFields[static_cast<std::size_t>(field)]) : "";
    return name.c_str();
}

// A field's text, UTF-8, exactly as the core holds it (corrected counts included).
EMSCRIPTEN_KEEPALIVE const char* wb_field_text(int field) {
    if (!validField(field)) return "";
    return fieldText(bench().settings, kSettingsFields[static_cast<std::size_t>(field)]).c_str();
}

// Sets a field's text from `size` UTF-8 bytes, which may hold NUL bytes.
EMSCRIPTEN_KEEPALIVE void wb_set_field_text(int field, const char* text, int size) {
    if (!validField(field) || size < 0) return;
    fieldText(bench().settings, kSettingsFields[static_cast<std::size_t>(field)])
        .assign(text, static_cast<std::size_t>(size));
}

// Runs a command by its name (split, ycbcr, transform, restore, clear); 0 if it ran,
// -1 for an unknown name.
EMSCRIPTEN_KEEPALIVE int wb_run(const char* name) {
    const std::optional<Command> command = commandByName(name);
    if (!command) return -1;
    runCommand(bench(), *command);
    return 0;
}

// Shows a decoded picture of straight-alpha RGBA bytes (width x height, row by row) in the
// source pane, each pixel composited over the background as the desktop loader does.
EMSCRIPTEN_KEEPALIVE void wb_show_rgba(const std::uint8_t* rgba, int width, int height) {
    if (rgba == nullptr || width < 0 || height < 0) return;
    Picture picture;
    picture.width = width;
    picture.height = height;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    picture.pixels.reserve(count);
    for (std::size_t i = 0; i < 4 * count; i += 4) {
        picture.pixels.push_back(
            overBackgroundWord(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]));
    }
    showPicture(bench(), picture);
}

// The ten loss figures, in the order of gatherLossFigures.
EMSCRIPTEN_KEEPALIVE const double* wb_loss_figures() {
    static FigureList figures;
    figures = gatherLossFigures(bench());
    return figures.data();
}

// How close PictureF came to Picture1 beyond the plain PSNR, eight doubles: the PSNR
// against the source limited to 16..234, R, G, B, overall; the SSIM, R, G, B, mean.
EMSCRIPTEN_KEEPALIVE const double* wb_quality_figures() {
    static std::array<double, 8> figures;
    const RebuildQuality quality = rebuildQuality(bench());
    const Psnr& p = quality.limitedPsnr;
    const Ssim& s = quality.ssim;
    figures = {p.red, p.green, p.blue, p.overall, s.red, s.green, s.blue, s.mean};
    return figures.data();
}

// What one pixel of a pane holds, six doubles: its word; the levels R, G, B it shows by the
// display rule; and, for a coefficient pane, 1 and the plane's coefficient at (x, y) that
// the word was rounded from (otherwise 0, 0).
EMSCRIPTEN_KEEPALIVE const double* wb_inspect(int pane, int x, int y) {
    static std::array<double, 6> seen;
    seen = {};
    if (!validPane(pane)) return seen.data();
    const PaneId id = kAllPanes[static_cast<std::size_t>(pane)];
    const ColourWord word = paneAt(pane).point(x, y);
    const std::uint32_t rgb = displayRgb(word);
    seen = {static_cast<double>(word),
            static_cast<double>(rgb >> 16),
            static_cast<double>((rgb >> 8) & 0xFFu),
            static_cast<double>(rgb & 0xFFu),
            0,
            0};
    for (const Channel channel : kChannels) {
        if (coefficientPane(channel) == id && x >= 0 && y >= 0 && x < Plane::kSide &&
            y < Plane::kSide) {
            seen[4] = 1;
            seen[5] = bench().wave(channel).at(x, y);
        }
    }
    return seen.data();
}

// Live mode re-runs transform and restore whenever a field changes. Restore repaints the
// component panes that transform reads, so running the two again would compound the loss
// of every earlier run; instead the page keeps the workbench as it was before the
// transform button ran and starts each live run from that copy.
EMSCRIPTEN_KEEPALIVE void wb_keep() {
    keptWorkbench() = std::make_unique<Workbench>(bench());
}

// Back to the kept workbench (which stays kept); 0 if there was one, -1 if not.
EMSCRIPTEN_KEEPALIVE int wb_back_to_kept() {
    if (!keptWorkbench()) return -1;
    *instance() = *keptWorkbench();
    return 0;
}

// Back to a fresh workbench: empty panes, zero planes, the default fields.
EMSCRIPTEN_KEEPALIVE void wb_reset() {
    instance() = std::make_unique<Workbench>();
    keptWorkbench().reset();
}

}  // extern "C"
