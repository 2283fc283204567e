/*
 * Runs the workbench's commands and keeps the serials that tell which picture each group of panes
 * came from. A load gives the source pane a new serial, the split copies it to the RGB panes'
 * record, and the analysis copies that one on to the channels. One constant table ties each
 * command to its name and to the panes it can paint, and the lookups in both directions search it.
 */
#include "codec/commands.h"

#include <array>

#include "codec/restore_command.h"
#include "codec/transform_command.h"
#include "colour/rgb_split.h"
#include "colour/ycbcr_analysis.h"

namespace wavebench {

namespace {
constexpr std::array<PaneId, 3> kSplitPanes = {PaneId::PictureR, PaneId::PictureG,
                                               PaneId::PictureB};
constexpr std::array<PaneId, 3> kChannelPanes = {PaneId::PictureCr, PaneId::PictureY,
                                                 PaneId::PictureCb};
constexpr std::array<PaneId, 3> kCoefficientPanes = {PaneId::PictureWCr, PaneId::PictureWY,
                                                     PaneId::PictureWCb};
constexpr std::array<PaneId, 7> kRestoredPanes = {
    PaneId::PictureCr, PaneId::PictureY, PaneId::PictureCb, PaneId::PictureR,
    PaneId::PictureG,  PaneId::PictureB, PaneId::PictureF};

struct CommandEntry {
    Command command;
    std::string_view name;
    std::span<const PaneId> changes;
};
// A command needs a row here as well as a case in runCommand: without one its name is "?", its
// pane list is empty and commandByName cannot find it.
constexpr std::array<CommandEntry, 5> kCommandTable = {{
    {Command::Split, "split", kSplitPanes},
    {Command::YCbCr, "ycbcr", kChannelPanes},
    {Command::Transform, "transform", kCoefficientPanes},
    {Command::Restore, "restore", kRestoredPanes},
    {Command::Clear, "clear", kAllPanes},
}};
}  // namespace

void runCommand(Workbench& bench, Command command) {
    switch (command) {
        case Command::Split:
            splitRgb(bench.panes);
            bench.cycle.rgbSerial = bench.cycle.pictureSerial;
            return;
        case Command::YCbCr:
            // Called while the channel panes still hold their old words, which the analysis then
            // paints over.
            keepTransformInput(bench);
            analyseYCbCr(bench.panes);
            // Taken from the RGB panes, not the source pane: after load 1, split, load 2 and an
            // analysis, the channels still belong to picture 1.
            bench.cycle.channelSerial = bench.cycle.rgbSerial;
            bench.cycle.channels = ChannelOrigin::Analysed;
            return;
        case Command::Transform:
            transformCommand(bench);
            return;
        case Command::Restore:
            restoreCommand(bench);
            return;
        case Command::Clear: {
            keepTransformInput(bench);
            clearPanes(bench.panes);
            // The planes and their record stay, so a restore still works; the panes hold
            // no picture.
            CycleState& cycle = bench.cycle;
            // Without an extent rebuildGap answers NoPicture, while lossFigures can still report
            // on the transform's record.
            cycle.picture.reset();
            cycle.pictureSerial = cycle.rgbSerial = cycle.channelSerial = 0;
            cycle.channels = ChannelOrigin::Empty;
            return;
        }
    }
}

std::string_view commandName(Command command) {
    for (const CommandEntry& entry : kCommandTable) {
        if (entry.command == command) return entry.name;
    }
    return "?";
}

std::span<const PaneId> panesChangedBy(Command command) {
    for (const CommandEntry& entry : kCommandTable) {
        if (entry.command == command) return entry.changes;
    }
    return {};
}

std::optional<Command> commandByName(std::string_view name) {
    for (const CommandEntry& entry : kCommandTable) {
        if (entry.name == name) return entry.command;
    }
    return std::nullopt;
}

void showPicture(Workbench& bench, const Picture& picture) {
    bench.panes[PaneId::Picture1].setPicture(picture);
    CycleState& cycle = bench.cycle;
    cycle.picture = PictureExtent{picture.width, picture.height};
    // The count goes on through a clearing, and loading the same picture again also takes a new
    // number, so rebuildGap stops accepting the earlier transform.
    cycle.pictureSerial = ++cycle.loads;
}

}  // namespace wavebench
