// The browser page's way into the core: one workbench and plain C functions over it, called
// from JavaScript through the module's exports. Arrays are handed over as pointers into the
// module's memory, valid until the next call, so the page copies nothing it only reads.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/codec_limits.h"
#include "codec/coefficient_layout.h"
#include "codec/coefficient_views.h"
#include "codec/commands.h"
#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "colour/alpha_over.h"
#include "colour/display.h"
#include "colour/grey_level.h"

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

// The fields as the last transform read them: the inspector and the coefficient views
// describe the planes that transform left, whatever the fields say since.
Settings& transformedSettings() {
    static Settings settings;
    return settings;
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

std::optional<Channel> channelShownBy(PaneId id, PaneId (*paneOfChannel)(Channel)) {
    for (const Channel channel : kChannels) {
        if (paneOfChannel(channel) == id) return channel;
    }
    return std::nullopt;
}

// The loss figures a finished cycle is judged by, in the order the page shows them: PSNR
// R, G, B, overall (dB, infinite where exact); the share of detail coefficients the
// threshold dropped, Cr, Y, Cb; the entropy of the rounded planes in bits per
// coefficient, Cr, Y, Cb; the PSNR against the source limited to 16..234, R, G, B,
// overall; the SSIM, R, G, B, mean. Figures that cannot be had yet (no rebuilt picture
// of the source's size) are NaN.
using FigureList = std::array<double, 18>;

FigureList gatherLossFigures(const Workbench& b) {
    const LossFigures loss = lossFigures(b);
    FigureList figures{loss.psnr.red, loss.psnr.green, loss.psnr.blue, loss.psnr.overall};
    for (std::size_t c = 0; c < kChannels.size(); ++c) {
        figures[4 + c] = loss.zeroed[c].share();
        figures[7 + c] = loss.entropy[c];
    }
    try {
        const RebuildQuality quality = rebuildQuality(b);
        const Psnr& limited = quality.limitedPsnr;
        const Ssim& ssim = quality.ssim;
        const std::array<double, 8> more{limited.red, limited.green, limited.blue, limited.overall,
                                         ssim.red,    ssim.green,    ssim.blue,    ssim.mean};
        std::copy(more.begin(), more.end(), figures.begin() + 10);
    } catch (const std::exception&) {
        std::fill(figures.begin() + 10, figures.end(), std::numeric_limits<double>::quiet_NaN());
    }
    return figures;
}

// The shortest decimal that reads back to the same float, in plain notation for the sizes
// a plane holds. Emscripten's C++ library has no floating-point std::to_chars, so the
// fewest significant digits are found by reading each candidate back.
std::string shortestDecimal(float value) {
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    std::array<char, 48> text{};
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(text.data(), text.size(), "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text.data(), nullptr) == value) break;
    }
    std::snprintf(text.data(), text.size(), "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(text.data(), 'e') + 1);
    if (exponent >= -4 && exponent < 9) {
        std::snprintf(text.data(), text.size(), "%.*f", std::max(0, digits - 1 - exponent),
                      static_cast<double>(value));
    }
    return text.data();
}

// What a coefficient pane's pixel holds beyond its word, while the pane shows the plane's
// coefficients (not before a transform or after a clearing): the value, its place in the
// layout and whether the threshold dropped it. Empty otherwise.
std::string coefficientText(Channel channel, int x, int y) {
    const Workbench& b = bench();
    const Plane& wave = b.wave(channel);
    try {
        const auto [w, h] = codecRegion(b.panes);
        if (!showsCoefficients(b.panes[coefficientPane(channel)], wave, w, h)) return {};
        const float value = wave.at(x, y);
        const int countw = ReadLevelCount(transformedSettings(), channel);
        const int pogr = ReadThreshold(transformedSettings(), channel);
        const CoefficientPlace place = coefficientPlace(w, h, countw, x, y);
        std::string text = "Wave" + std::string(channelName(channel)) + ": " +
                           shortestDecimal(value) + "; " + placeWords(place);
        if (droppedByThreshold(place, value, pogr)) {
            text += "; отброшена: меньше порога " + std::to_string(pogr);
        }
        return text;
    } catch (const CodecLimitError&) {
        // Panes larger than a plane hold no coefficients to describe.
        return {};
    }
}

// A pane's words as the RGBA bytes of a canvas's ImageData, by the display rule.
const std::uint8_t* rgbaOf(const Pane& pane) {
    static std::vector<std::uint8_t> rgba;
    const std::vector<ColourWord>& words = pane.words();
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
    return validPane(pane) ? rgbaOf(paneAt(pane)) : nullptr;
}

// The channel (0 Cr, 1 Y, 2 Cb) whose coefficients a pane shows, -1 for other panes.
EMSCRIPTEN_KEEPALIVE int wb_coefficient_channel(int pane) {
    if (!validPane(pane)) return -1;
    const auto channel = channelShownBy(kAllPanes[static_cast<std::size_t>(pane)], coefficientPane);
    return channel ? static_cast<int>(*channel) : -1;
}

// A coefficient pane drawn in one of the window's views, as RGBA bytes like wb_pane_rgba:
// 0 the colour words, 1 magnitude per quadrant, 2 kept and dropped. While the pane does
// not show the plane's coefficients (before a transform, after a clearing) every view is
// the words.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* wb_view_rgba(int pane, int view) {
    if (!validPane(pane)) return nullptr;
    const Pane& words = paneAt(pane);
    const int channel = wb_coefficient_channel(pane);
    if (channel < 0 || view <= 0 || view > 2) return rgbaOf(words);
    const Channel c = kChannels[static_cast<std::size_t>(channel)];
    const Plane& wave = bench().wave(c);
    try {
        const auto [w, h] = codecRegion(bench().panes);
        if (!showsCoefficients(words, wave, w, h)) return rgbaOf(words);
        const int countw = ReadLevelCount(transformedSettings(), c);
        return rgbaOf(view == 1 ? magnitudeView(wave, w, h, countw)
                                : keptDroppedView(wave, w, h, countw,
                                                  ReadThreshold(transformedSettings(), c)));
    } catch (const CodecLimitError&) {
        return rgbaOf(words);
    }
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
    if (*command == Command::Transform) transformedSettings() = bench().settings;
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

// The eighteen loss figures, in the order of gatherLossFigures.
EMSCRIPTEN_KEEPALIVE const double* wb_loss_figures() {
    static FigureList figures;
    figures = gatherLossFigures(bench());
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

// What the inspector says of a pixel beyond wb_inspect, UTF-8: the grey level on the Y,
// Cb, Cr panes; on a coefficient pane its value, quadrant and level and whether the
// threshold dropped it; empty elsewhere.
EMSCRIPTEN_KEEPALIVE const char* wb_inspect_text(int pane, int x, int y) {
    static std::string text;
    text.clear();
    if (!validPane(pane)) return text.c_str();
    const PaneId id = kAllPanes[static_cast<std::size_t>(pane)];
    if (channelShownBy(id, componentPane)) {
        text = "уровень серого " + std::to_string(greyLevelOf(paneAt(pane).point(x, y)));
    } else if (const auto channel = channelShownBy(id, coefficientPane)) {
        if (x >= 0 && y >= 0 && x < Plane::kSide && y < Plane::kSide) {
            text = coefficientText(*channel, x, y);
        }
    }
    return text.c_str();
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
    transformedSettings() = Settings{};
}

}  // extern "C"
