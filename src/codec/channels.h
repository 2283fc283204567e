#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "colour/panes.h"

namespace wavebench {

// The three channels, always handled in this order.
enum class Channel { Cr, Y, Cb };
inline constexpr std::array<Channel, 3> kChannels = {Channel::Cr, Channel::Y, Channel::Cb};

// Everything that belongs to one channel, one row per channel in channel order: the pane
// the codec commands read it from and paint it into, the pane that shows its coefficients,
// the workbench's plane that carries them, and its two settings fields with the texts the
// window starts with.
struct ChannelFacts {
    Channel channel;
    std::string_view name;
    PaneId component;
    PaneId coefficients;
    std::size_t plane;  // WaveCr, WaveY, WaveCb: Workbench::waves[plane]
    std::string_view thresholdField;
    std::string_view levelCountField;
    std::string_view thresholdDefault;
    std::string_view levelCountDefault;
};

// clang-format off
inline constexpr std::array<ChannelFacts, 3> kChannelTable = {{
    // channel    name  component          coefficients        plane fields             defaults
    {Channel::Cr, "Cr", PaneId::PictureCr, PaneId::PictureWCr, 0, "PogrCr", "CountCr", "10", "4"},
    {Channel::Y,  "Y",  PaneId::PictureY,  PaneId::PictureWY,  1, "PogrY",  "CountY",  "5",  "5"},
    {Channel::Cb, "Cb", PaneId::PictureCb, PaneId::PictureWCb, 2, "PogrCb", "CountCb", "10", "4"},
}};
// clang-format on

constexpr const ChannelFacts& channelFacts(Channel channel) {
    return kChannelTable[static_cast<std::size_t>(channel)];
}

constexpr bool rowsInChannelOrder() {
    for (std::size_t i = 0; i < kChannelTable.size(); ++i) {
        if (kChannelTable[i].channel != kChannels[i]) return false;
    }
    return true;
}
static_assert(rowsInChannelOrder(), "kChannelTable is looked up by the channel's number");

constexpr std::string_view channelName(Channel channel) {
    return channelFacts(channel).name;
}
constexpr PaneId componentPane(Channel channel) {
    return channelFacts(channel).component;
}
constexpr PaneId coefficientPane(Channel channel) {
    return channelFacts(channel).coefficients;
}

}  // namespace wavebench
