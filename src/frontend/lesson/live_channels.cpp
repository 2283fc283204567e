#include "frontend/lesson/live_channels.h"

#include <algorithm>

namespace wavebench {

namespace {

// Whether the next keepTransformInput puts the channel panes aside as the transform's
// input, replacing the input it kept before.
bool channelPanesGoAside(const Workbench& bench) {
    return bench.cycle.lastTransform.has_value() && bench.cycle.inputInPanes;
}

}  // namespace

std::span<const ColourWord> LiveChannels::words(const Workbench& bench, Channel channel) const {
    const auto c = static_cast<std::size_t>(channel);
    switch (place_) {
        case Place::ChannelPanes:
            return bench.panes[componentPane(channel)].words();
        case Place::TransformInput:
            return bench.cycle.keptInput[c];
        case Place::Copy:
            return copy_[c];
        case Place::None:
            break;
    }
    return {};
}

void LiveChannels::copy(const Workbench& bench) {
    if (place_ == Place::Copy || place_ == Place::None) return;
    for (Channel channel : kChannels) {
        const std::span<const ColourWord> kept = words(bench, channel);
        copy_[static_cast<std::size_t>(channel)].assign(kept.begin(), kept.end());
    }
    place_ = Place::Copy;
}

void LiveChannels::forgetCopy() {
    copy_ = {};
}

void LiveChannels::pictureLoaded() {
    place_ = Place::None;
    forgetCopy();
}

void LiveChannels::run(Workbench& bench, Command command) {
    // A restore starts by putting the transform's input aside: the channel panes, when they
    // are that input (then ours move with them), else nothing; then it paints the panes.
    bool movedAside = false;
    if (command == Command::Restore) {
        const bool aside = channelPanesGoAside(bench);
        if ((place_ == Place::ChannelPanes && !aside) ||
            (place_ == Place::TransformInput && aside)) {
            copy(bench);
        }
        movedAside = place_ == Place::ChannelPanes;
    }
    runCommand(bench, command);
    if (movedAside) place_ = Place::TransformInput;
    if (command == Command::YCbCr) {
        forgetCopy();
        const Pane& first = bench.panes[componentPane(Channel::Cr)];
        width_ = first.width();
        height_ = first.height();
        serial_ = bench.cycle.channelSerial;
        place_ = Place::ChannelPanes;
    } else if (command == Command::Clear) {
        pictureLoaded();
    }
}

bool LiveChannels::rebuild(Workbench& bench) {
    if (place_ == Place::None) return false;
    for (Channel channel : kChannels) {
        const Pane& pane = bench.panes[componentPane(channel)];
        if (pane.width() != width_ || pane.height() != height_) return false;
    }
    // The last transform's input may still be the channel panes; put it aside first, as
    // every command that paints over them does. Ours move with the panes, or are lost
    // from the kept input it replaces.
    const bool aside = channelPanesGoAside(bench);
    if (place_ == Place::TransformInput && aside) copy(bench);
    const bool movedAside = place_ == Place::ChannelPanes && aside;
    keepTransformInput(bench);
    if (movedAside) place_ = Place::TransformInput;
    // In the channel panes they are already where the rebuild starts.
    if (place_ != Place::ChannelPanes) {
        for (Channel channel : kChannels) {
            Pane& pane = bench.panes[componentPane(channel)];
            const std::span<const ColourWord> kept = words(bench, channel);
            for (int y = 0; y < pane.height(); ++y) {
                const auto from = kept.begin() + static_cast<std::ptrdiff_t>(y) * pane.width();
                std::copy(from, from + pane.width(), pane.row(y).begin());
            }
        }
    }
    bench.cycle.channelSerial = serial_;
    bench.cycle.channels = ChannelOrigin::Analysed;
    runCommand(bench, Command::Transform);
    // The restore puts the panes, the kept channels, aside as this transform's input.
    runCommand(bench, Command::Restore);
    place_ = Place::TransformInput;
    forgetCopy();
    return true;
}

bool readsAsNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0;
    bool stop = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
        } else if (text[i] == '.' && !stop) {
            stop = true;
        } else {
            break;
        }
    }
    while (i < text.size() && blank(text[i])) ++i;
    return digits > 0 && i == text.size();
}

}  // namespace wavebench
