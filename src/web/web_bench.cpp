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
#include <string_view>
#include <vector>

#include "codec/codec_limits.h"
#include "codec/coefficient_layout.h"
#include "codec/coefficient_views.h"
#include "codec/commands.h"
#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "codec/transform_record.h"
#include "colour/alpha_over.h"
#include "colour/display.h"
#include "colour/display_row.h"
#include "colour/grey_level.h"
#include "colour/lanes_wasm.h"
#include "frontend/figures/figures_table.h"
#include "frontend/layout/pane_reading.h"
#include "frontend/lesson/cycle_notes.h"
#include "frontend/lesson/lab_curve.h"
#include "frontend/lesson/live_channels.h"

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

// The channels live mode rebuilds from, followed through every command as the window
// follows them (see wb_live_rebuild).
LiveChannels& liveChannels() {
    static LiveChannels live;
    return live;
}

// The lab's curve (wb_lab_curve) and what it was worked out for: the picture's serial and
// the level counts, all it reads, so the page's asking again after every command costs
// nothing until one changes. A fresh workbench forgets it (its serials start again).
struct LabCurveKept {
    std::string key;
    std::vector<double> figures;
};
LabCurveKept& labCurveKept() {
    static LabCurveKept kept;
    return kept;
}

// The language of every text the module hands out: Russian, as the window, until the page
// switches it.
Language& language() {
    static Language chosen = Language::Russian;
    return chosen;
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

// What a coefficient pane's pixel holds beyond its word, while the pane shows the last
// transform's plane: its value, its place in the layout and what the threshold did, as the
// window's inspector words it. Empty otherwise.
std::string coefficientText(PaneId id, int x, int y) {
    const auto reading = readCoefficient(bench(), id, x, y);
    if (!reading) return {};
    std::string text;
    for (const std::string& line : coefficientLines(*reading, language())) {
        text += (text.empty() ? "" : "; ") + line;
    }
    return text;
}

// The figures of the workbench as it stands, worked out once per wb_figures call.
struct ShownFigures {
    std::vector<double> values;
    std::vector<std::string> shown;
    std::vector<std::string> gaps;
};
ShownFigures& shownFigures() {
    static ShownFigures figures;
    return figures;
}

bool validFigure(int figure) {
    return figure >= 0 && figure < static_cast<int>(figureColumns().size());
}

// A pane's words as the RGBA bytes of a canvas's ImageData, by the display rule: the
// display kernel's opaque 0xAARRGGBB pixels, whose bytes lie B, G, R, A in memory, with red
// and blue swapped, four pixels at a time.
const std::uint8_t* rgbaOf(const Pane& pane) {
    static std::vector<std::uint32_t> pixels;
    const std::vector<ColourWord>& words = pane.words();
    const std::size_t count = words.size();
    pixels.resize(count);
    displayRow(words.data(), pixels.data(), count);
    const auto swapFrom = [&](std::size_t from) {
        for (std::size_t i = from; i < count; ++i) {
            const std::uint32_t argb = pixels[i];
            pixels[i] = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
        }
    };
    wasm::forEachVector(
        count,
        [&](std::size_t i) {
            const v128_t argb = wasm::load(pixels.data() + i);
            wasm::store(pixels.data() + i, wasm_i8x16_shuffle(argb, argb, 2, 1, 0, 3, 6, 5, 4, 7,
                                                              10, 9, 8, 11, 14, 13, 12, 15));
        },
        swapFrom);
    // The bytes of the words, read as bytes, which any object's may be.
    return reinterpret_cast<const std::uint8_t*>(pixels.data());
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
    const PaneId id = kAllPanes[static_cast<std::size_t>(pane)];
    if (view <= 0 || view > 2) return rgbaOf(paneAt(pane));
    const auto drawn = drawnCoefficients(
        bench(), id, view == 1 ? CoefficientDrawing::Magnitude : CoefficientDrawing::KeptDropped);
    return rgbaOf(drawn ? *drawn : paneAt(pane));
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
    liveChannels().run(bench(), *command);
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
    picture.pixels.resize(count);
    ColourWord* words = picture.pixels.data();
    const auto overBackgroundFrom = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const std::uint8_t* pixel = rgba + 4 * i;
            words[i] = overBackgroundWord(pixel[0], pixel[1], pixel[2], pixel[3]);
        }
    };
    // Four opaque pixels at a time: their bytes read as a little-endian word are
    // 0xAABBGGRR, the colour word with the alpha byte on top, which the mask takes away.
    const v128_t alpha = wasm_i32x4_splat(static_cast<std::int32_t>(0xFF000000u));
    wasm::forEachVector(
        count,
        [&](std::size_t i) {
            const v128_t pixels = wasm::load(rgba + 4 * i);
            if (wasm::allTrue(wasm_i32x4_eq(wasm_v128_and(pixels, alpha), alpha))) [[likely]] {
                wasm::store(words + i, wasm_v128_andnot(pixels, alpha));
            } else {
                overBackgroundFrom(i, i + wasm::kLanes);
            }
        },
        [&](std::size_t i) { overBackgroundFrom(i, count); });
    showPicture(bench(), picture);
    liveChannels().pictureLoaded();
}

// The figures table (frontend/figures/figures_table.h): how many figures, each one's name (the
// twin's CSV column), the line of the page it goes in (FigureLine), its part of the line
// (empty for the line's headline) and the line's title.
EMSCRIPTEN_KEEPALIVE int wb_figure_count() {
    return static_cast<int>(figureColumns().size());
}
EMSCRIPTEN_KEEPALIVE const char* wb_figure_name(int figure) {
    static std::string text;
    text = validFigure(figure) ? std::string(figureColumns()[figure].name) : "";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE int wb_figure_line(int figure) {
    return validFigure(figure) ? static_cast<int>(figureColumns()[figure].line) : -1;
}
EMSCRIPTEN_KEEPALIVE const char* wb_figure_label(int figure) {
    static std::string text;
    text = validFigure(figure) ? std::string(figureColumns()[figure].label) : "";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* wb_figure_line_title(int line) {
    static std::string text;
    text = line >= 0 && line <= static_cast<int>(FigureLine::Picture)
               ? std::string(figureLineTitle(static_cast<FigureLine>(line), language()))
               : "";
    return text.c_str();
}

// Works the figures out for the workbench as it stands; wb_figure_value, _shown and _gap
// then read them: the value (NaN when the state has none), as the window shows it, and
// why it is missing (empty when it is not).
EMSCRIPTEN_KEEPALIVE void wb_figures() {
    const LossFigures loss = lossFigures(bench());
    const RebuildQuality quality = rebuildQuality(bench());
    ShownFigures& figures = shownFigures();
    figures = {};
    for (const FigureColumn& column : figureColumns()) {
        const double value = column.value({loss, quality});
        figures.values.push_back(value);
        figures.shown.push_back(shownFigure(value, column.unit, language()));
        figures.gaps.emplace_back(gapWords(column.gap({loss, quality}), language()));
    }
}
EMSCRIPTEN_KEEPALIVE double wb_figure_value(int figure) {
    const auto& values = shownFigures().values;
    return validFigure(figure) && values.size() > static_cast<std::size_t>(figure)
               ? values[static_cast<std::size_t>(figure)]
               : std::numeric_limits<double>::quiet_NaN();
}
EMSCRIPTEN_KEEPALIVE const char* wb_figure_shown(int figure) {
    const auto& shown = shownFigures().shown;
    return validFigure(figure) && shown.size() > static_cast<std::size_t>(figure)
               ? shown[static_cast<std::size_t>(figure)].c_str()
               : "";
}
EMSCRIPTEN_KEEPALIVE const char* wb_figure_gap(int figure) {
    const auto& gaps = shownFigures().gaps;
    return validFigure(figure) && gaps.size() > static_cast<std::size_t>(figure)
               ? gaps[static_cast<std::size_t>(figure)].c_str()
               : "";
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
        text = (language() == Language::Russian ? "уровень серого " : "grey level ") +
               std::to_string(greyLevelOf(paneAt(pane).point(x, y)));
    } else if (const auto channel = channelShownBy(id, coefficientPane)) {
        text = coefficientText(id, x, y);
    }
    return text.c_str();
}

// The language of the figures' words, the gaps and the inspector's text: 0 Russian (as
// the window), 1 English (as the twin).
EMSCRIPTEN_KEEPALIVE void wb_set_language(int english) {
    language() = english ? Language::English : Language::Russian;
}

// 1 if the last transform read channels a restore had rebuilt, so this cycle's loss adds
// to an earlier one's (the page says so, as the window's note does); 0 if it read the
// analysed picture or there was no transform.
EMSCRIPTEN_KEEPALIVE int wb_last_input_rebuilt() {
    return transformReadRebuiltChannels(bench()) ? 1 : 0;
}

// Live mode, by the window's rule (frontend/lesson/live_channels.h): 1 once a YCbCr press
// has made channels to rebuild from, until a load or a clearing forgets them.
EMSCRIPTEN_KEEPALIVE int wb_live_ready() {
    return liveChannels().ready() ? 1 : 0;
}

// Transform and restore with the fields as they stand, from the channels of the last
// YCbCr press, never from channels a restore rebuilt; 0 if it ran, -1 if there was
// nothing to rebuild from.
EMSCRIPTEN_KEEPALIVE int wb_live_rebuild() {
    return liveChannels().rebuild(bench()) ? 0 : -1;
}

// 1 if `size` UTF-8 bytes read as a whole number yet, as live mode waits for in every
// field; 0 for "", "-", "2," and the like.
EMSCRIPTEN_KEEPALIVE int wb_reads_as_number(const char* text, int size) {
    if (text == nullptr || size < 0) return 0;
    return readsAsNumber(std::string_view(text, static_cast<std::size_t>(size))) ? 1 : 0;
}

// The codec lab's rate-distortion curve beside our cycle's for the picture shown
// (frontend/lesson/lab_curve.h): the count of the lab's points and of the cycle's, then three
// doubles a point, the lab's first: its setting (the lab's target bits per pixel, the
// cycle's threshold), its bits per colour pixel and its PSNR. No points before a load.
EMSCRIPTEN_KEEPALIVE const double* wb_lab_curve() {
    auto& [workedOutFor, figures] = labCurveKept();
    std::string key = std::to_string(bench().cycle.picture ? bench().cycle.pictureSerial : 0);
    for (const Channel channel : kChannels) key += "|" + bench().settings[channel].levelCount;
    if (key == workedOutFor && !figures.empty()) return figures.data();
    workedOutFor = key;
    const std::vector<RatePoint> lab = labCurve(bench());
    const std::vector<RatePoint> cycle = cycleCurve(bench());
    figures = {static_cast<double>(lab.size()), static_cast<double>(cycle.size())};
    for (std::size_t i = 0; i < lab.size(); ++i) {
        figures.insert(figures.end(), {kLabCurveRates[i], lab[i].bitsPerPixel, lab[i].psnr});
    }
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        figures.insert(figures.end(), {static_cast<double>(kCycleCurveThresholds[i]),
                                       cycle[i].bitsPerPixel, cycle[i].psnr});
    }
    return figures.data();
}

// The lab's options the curve is coded in, as its configuration text.
EMSCRIPTEN_KEEPALIVE const char* wb_lab_options() {
    return kLabShownOptions.data();
}

// Back to a fresh workbench: empty panes, zero planes, the default fields.
EMSCRIPTEN_KEEPALIVE void wb_reset() {
    instance() = std::make_unique<Workbench>();
    liveChannels() = LiveChannels{};
    labCurveKept() = {};
}

}  // extern "C"
