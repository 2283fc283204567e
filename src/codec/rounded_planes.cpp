/*
 * Turns a transform's coefficients into 16-bit whole numbers and back into a rebuilt workbench.
 * Both directions walk the region row by row, so a value's place in its vector alone tells its
 * position. The way back replaces the workbench's panes, settings, cycle and planes, then leaves
 * the colours to the ordinary restore command.
 */
#include "codec/rounded_planes.h"

#include <stdexcept>
#include <string>

#include "codec/commands.h"
#include "codec/sample_rows.h"
#include "colour/rounding.h"

namespace wavebench {

RoundedPlanes roundedPlanes(const Workbench& bench) {
    const CycleState& cycle = bench.cycle;
    if (!cycle.lastTransform) throw std::logic_error("no transform to take the planes of");
    if (!cycle.picture) throw std::logic_error("no picture the planes came from");
    const TransformRecord& record = *cycle.lastTransform;
    RoundedPlanes planes;
    planes.w = record.w;
    planes.h = record.h;
    planes.channels = record.channels;
    planes.picture = *cycle.picture;
    for (Channel channel : kChannels) {
        const Plane& wave = bench.wave(channel);
        auto& values = planes.values[static_cast<std::size_t>(channel)];
        values.reserve(static_cast<std::size_t>(record.w) * record.h);
        for (int y = 0; y < record.h; ++y) {
            // Ties go to the even neighbour: 2.5 is kept as 2, 3.5 as 4.
            for (int x = 0; x < record.w; ++x) values.push_back(round16(wave.at(x, y)));
        }
    }
    return planes;
}

void rebuildFromPlanes(Workbench& bench, const RoundedPlanes& planes) {
    const std::size_t count = static_cast<std::size_t>(planes.w) * planes.h;
    if (planes.w < 1 || planes.h < 1 || planes.w > Plane::kSide || planes.h > Plane::kSide) {
        throw std::invalid_argument("a region of " + std::to_string(planes.w) + " x " +
                                    std::to_string(planes.h) + " coefficients");
    }
    for (std::size_t c = 0; c < 3; ++c) {
        // The fill below reads w * h values through a bare pointer, so a shorter vector would be
        // read past its end; a full 152 x 152 region needs 23104.
        if (planes.values[c].size() != count) {
            throw std::invalid_argument("a plane of " + std::to_string(planes.values[c].size()) +
                                        " values for a region of " + std::to_string(count));
        }
        if (planes.channels[c].levelCount < kFewestLevels ||
            planes.channels[c].levelCount > kMostLevels) {
            throw std::invalid_argument("a level count of " +
                                        std::to_string(planes.channels[c].levelCount));
        }
    }

    // Nothing in the workbench changes before this line, so planes refused by the checks above
    // leave it as it was.
    bench.panes = Panes(planes.w, planes.h);
    bench.settings = Settings{};
    bench.cycle = CycleState{};
    for (Channel channel : kChannels) {
        const auto c = static_cast<std::size_t>(channel);
        // Settings fields hold text, and the restore reads its level count back from there, so the
        // numbers go in as strings.
        bench.settings[channel].threshold = std::to_string(planes.channels[c].threshold);
        bench.settings[channel].levelCount = std::to_string(planes.channels[c].levelCount);
        Plane& wave = bench.wave(channel);
        // Clears the whole plane first, as the loops below write only the region.
        wave = Plane{};
        Pane& shown = bench.panes[coefficientPane(channel)];
        const std::int16_t* value = planes.values[c].data();
        for (int y = 0; y < planes.h; ++y) {
            for (int x = 0; x < planes.w; ++x) wave.set(x, y, static_cast<float>(*value++));
            coefficientWordRow(wave.row(y), shown.row(y).data(),
                               static_cast<std::size_t>(planes.w));
        }
    }
    // The record the restore and the inspector read: these planes, from no loaded picture.
    TransformRecord record;
    record.channels = planes.channels;
    record.w = planes.w;
    record.h = planes.h;
    bench.cycle.lastTransform = record;
    // Comes last, once the planes, settings and record it works from are all in place.
    runCommand(bench, Command::Restore);
}

}  // namespace wavebench
