#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "codec/channels.h"
#include "colour/colour_word.h"

namespace wavebench {

// What the channel panes (PictureCr, PictureY, PictureCb) hold: nothing yet or cleared,
// the YCbCr analysis of the RGB panes, or channels a restore rebuilt from coefficients.
enum class ChannelOrigin { Empty, Analysed, Rebuilt };

// The settings one channel was transformed with, as the transform read them after the
// level counts' correction.
struct ChannelUse {
    std::int16_t threshold = 0;
    std::int16_t levelCount = 0;
    bool operator==(const ChannelUse&) const = default;
};

// What made the coefficient planes: every figure, the inspector and the coefficient views
// read this, never the settings fields, whose texts may have changed since.
struct TransformRecord {
    std::array<ChannelUse, 3> channels{};  // Cr, Y, Cb
    ChannelOrigin input = ChannelOrigin::Empty;
    std::int16_t w = 0;  // the region transformed
    std::int16_t h = 0;
    // The load whose picture the transformed channels came from (CycleState::pictureSerial),
    // 0 when they came from no picture.
    std::uint64_t picture = 0;

    const ChannelUse& of(Channel channel) const {
        return channels[static_cast<std::size_t>(channel)];
    }
};

// The loaded picture's own size; the panes show its top-left corner.
struct PictureExtent {
    int width = 0;
    int height = 0;
    bool operator==(const PictureExtent&) const = default;
};

// Where each pane's contents came from, kept by the commands so the figures can tell a
// finished cycle from a state that compares the wrong things.
//
// Serials follow pictures through the panes: a load gives the source pane a new serial,
// the RGB split passes it to the RGB panes, the YCbCr analysis to the channel panes, the
// transform records it, and a restore passes the record's serial back to the RGB and
// channel panes it paints. A clearing empties all of them (serial 0).
struct CycleState {
    std::optional<PictureExtent> picture;  // none before a load and after a clearing
    std::uint64_t pictureSerial = 0;       // of the source pane's picture, 0 for none
    std::uint64_t loads = 0;               // serials handed out so far
    std::uint64_t rgbSerial = 0;
    std::uint64_t channelSerial = 0;
    ChannelOrigin channels = ChannelOrigin::Empty;

    std::optional<TransformRecord> lastTransform;
    bool restoredSinceTransform = false;

    // The channel panes the last transform read, once a later command painted over them
    // (so a dropped coefficient's value before the threshold can still be had); while
    // inputInPanes they are still the channel panes themselves.
    bool inputInPanes = false;
    std::array<std::vector<ColourWord>, 3> keptInput;  // Cr, Y, Cb, row-major
};

}  // namespace wavebench
