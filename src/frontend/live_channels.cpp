/*
 * Keeps a copy of the three channel panes when a YCbCr command has run, and later paints that copy
 * back before running Transform and Restore. A rebuild reads the copy without changing it, so it
 * can be repeated with new settings from the same starting words. The number check stands apart
 * from this state and is a single left-to-right scan of the text.
 */
#include "frontend/live_channels.h"

#include <algorithm>

namespace wavebench {

void LiveChannels::commandRan(const Workbench& bench, Command command) {
    if (command == Command::Clear) {
        kept_.reset();
        return;
    }
    if (command != Command::YCbCr) return;
    Kept kept;
    // One pane's size is stored for all three; rebuild compares each pane with it before copying.
    const Pane& first = bench.panes[componentPane(Channel::Cr)];
    kept.width = first.width();
    kept.height = first.height();
    for (Channel channel : kChannels) {
        kept.words[static_cast<std::size_t>(channel)] = bench.panes[componentPane(channel)].words();
    }
    kept.serial = bench.cycle.channelSerial;
    kept_ = std::move(kept);
}

bool LiveChannels::rebuild(Workbench& bench) const {
    if (!kept_) return false;
    for (Channel channel : kChannels) {
        const Pane& pane = bench.panes[componentPane(channel)];
        // All three sizes are checked before the first write, so a mismatch returns false with the
        // workbench unchanged. The row copies below also rely on it, since they step through the
        // kept words by the pane's current width.
        if (pane.width() != kept_->width || pane.height() != kept_->height) return false;
    }
    // The last transform's input may still be these panes; put it aside first, as every
    // command that paints over them does.
    keepTransformInput(bench);
    for (Channel channel : kChannels) {
        Pane& pane = bench.panes[componentPane(channel)];
        const std::vector<ColourWord>& words = kept_->words[static_cast<std::size_t>(channel)];
        for (int y = 0; y < pane.height(); ++y) {
            const auto from = words.begin() + static_cast<std::ptrdiff_t>(y) * pane.width();
            std::copy(from, from + pane.width(), pane.row(y).begin());
        }
    }
    // The serial and origin go back together with the words, before Transform runs, so the cycle's
    // record matches the panes it describes.
    bench.cycle.channelSerial = kept_->serial;
    bench.cycle.channels = ChannelOrigin::Analysed;
    runCommand(bench, Command::Transform);
    runCommand(bench, Command::Restore);
    return true;
}

// Blanks may surround the number but not split it: "1 2" stops at the inner blank, skips it and
// fails because the 2 is left over. " -3.5 " counts two digits and reaches the end, so it passes,
// as does "5."; a lone "." has no digit and fails.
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
