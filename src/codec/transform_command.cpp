#include "codec/transform_command.h"

#include <array>
#include <memory>

#include "codec/multilevel.h"
#include "codec/pyramid.h"
#include "codec/sample_rows.h"

namespace wavebench {

namespace {

// The general path: the channel's samples into a work plane, then the general procedure.
template <typename SampleRow, typename Transform>
void transformThroughPlane(const Pane& component, Plane& work, Plane& wave, int w, int h,
                           std::int16_t threshold, std::int16_t levelCount, SampleRow samples,
                           Transform transform) {
    for (int y = 0; y < h; ++y) samples(component.row(y).data(), work.row(y), w);
    transform(work, wave, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), threshold,
              levelCount);
}

}  // namespace

void transformCommand(Workbench& bench) {
    // Plain names, not a structured binding, since the lambdas below capture them.
    const CodecRegion region = beginCodecCommand(bench);
    recordTransform(bench, region);
    const int w = region.w;
    const int h = region.h;

    // One work plane for all three channels, made only if a channel needs it.
    std::unique_ptr<Plane> work;
    for (Channel channel : kChannels) {
        const Pane& component = bench.panes[componentPane(channel)];
        const std::int16_t threshold = ReadThreshold(bench.settings, channel);
        const std::int16_t levelCount = ReadLevelCount(bench.settings, channel);
        Plane& wave = bench.wave(channel);
        Pane& shown = bench.panes[coefficientPane(channel)];
        if (wholeLevels(w, h, levelCount)) {
            // The grey words are read as samples two rows at a time, as the first level
            // takes them; the pane's rows follow each other, so both go in one run.
            std::array<float, 2 * Plane::kSide> rows;
            analysePyramid(
                [&](int a) {
                    const bool whole = greySampleRow(component.row(2 * a).data(), rows.data(),
                                                     static_cast<std::size_t>(2 * w));
                    return SourceRowPair{rows.data(), rows.data() + w, whole};
                },
                wave, w, h, threshold, levelCount);
        } else {
            if (!work) work = std::make_unique<Plane>();
            transformThroughPlane(component, *work, wave, w, h, threshold, levelCount,
                                  greySampleRow, ToManyWave);
        }
        // Painted a row at a time once the plane is done: one call a row rather than two a
        // block row at every level, and the plane is still in the nearer caches. Read
        // through the plane's reading rows, which keep what the pyramid vouched for.
        const Plane& written = wave;
        for (int y = 0; y < h; ++y) coefficientWordRow(written.row(y), shown.row(y).data(), w);
    }
}

void scalar::transformCommand(Workbench& bench) {
    const CodecRegion region = beginCodecCommand(bench);
    recordTransform(bench, region);
    const auto [w, h] = region;
    auto work = std::make_unique<Plane>();
    for (Channel channel : kChannels) {
        Plane& wave = bench.wave(channel);
        transformThroughPlane(
            bench.panes[componentPane(channel)], *work, wave, w, h,
            ReadThreshold(bench.settings, channel), ReadLevelCount(bench.settings, channel),
            [](const ColourWord* words, float* samples, int count) {
                scalar::greySamples(words, samples, 0, count);
            },
            scalar::ToManyWave);
        Pane& shown = bench.panes[coefficientPane(channel)];
        for (int y = 0; y < h; ++y) {
            scalar::coefficientWords(wave.row(y), shown.row(y).data(), 0, w);
        }
    }
}

}  // namespace wavebench
