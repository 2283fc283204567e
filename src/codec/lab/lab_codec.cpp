/*
 * Encodes a picture into the bytes of a lab file and decodes them again, joining the colour,
 * wavelet, quantiser, coder and file steps. Encoding is split at the pyramids: transform runs
 * once, and codeAt turns its result into a whole file for a given step, so a rate search repeats
 * only the second half. Decoding goes the other way and first lays out empty bands, because
 * decodeIndices must be given their shapes. Both directions derive shapes, level counts and
 * quantisers through the same helpers, so a change to one of those helpers also changes how
 * existing files decode.
 */
#include "codec/lab/lab_codec.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "codec/lab/band_norms.h"
#include "codec/lab/chroma_420.h"
#include "codec/lab/coefficient_coder.h"
#include "codec/lab/lab_file.h"
#include "codec/lab/rate_control.h"

namespace wavebench::lab {

namespace {

// The size of one channel's plane, and the picture's when the plane is subsampled.
struct ChannelShape {
    int width, height;
    bool subsampled;
};

// Indexed by channel in the order Y, Cb, Cr, like the pyramids and PictureIndices.
std::array<ChannelShape, 3> channelShapes(int width, int height, bool chroma420) {
    const ChannelShape luma{width, height, false};
    const ChannelShape chroma =
        chroma420 ? ChannelShape{halfExtent(width), halfExtent(height), true} : luma;
    return {luma, chroma, chroma};
}

// A halved chroma plane can have a lower limit than luma, so the configured count is a ceiling
// that each channel cuts to its own size. Encoder and decoder must agree on it, or their band
// lists would differ in length.
int channelLevels(const LabConfig& config, const ChannelShape& shape) {
    return std::min(config.levels, maxLevels(shape.width, shape.height));
}

// The quantiser of every band of one channel.
std::vector<BandQuantiser> bandQuantisers(const LabConfig& config, int channel,
                                          const ChannelShape& shape, int pictureWidth,
                                          int pictureHeight) {
    const int levels = channelLevels(config, shape);
    // The averages first, then three bands a level (wavelet_pyramid.h).
    const std::size_t bands = 1 + 3 * static_cast<std::size_t>(levels);
    // With a step of 8 and a chroma factor of 1.5, Y starts from 8 and both Cb and Cr from 12.
    double step = config.step * (channel == 0 ? 1.0 : config.chroma);
    std::vector<double> norms(bands, 1.0);
    if (config.weights) {
        const UpsampledSize full{pictureWidth, pictureHeight};
        norms = bandNorms(shape.width, shape.height, config.wavelet, levels,
                          shape.subsampled ? &full : nullptr);
        const ChannelGains gains = inverseColourGains(config.colour);
        // A channel that moves the colours further gets a finer step: 12 with a gain of 1.5
        // becomes 8.
        step /= channel == 0 ? gains.y : (channel == 1 ? gains.cb : gains.cr);
    }
    std::vector<BandQuantiser> quantisers;
    for (std::size_t b = 0; b < bands; ++b) {
        // The norm divides the step band by band, so a step of 8 gives 4 where the norm is 2.
        // Without weights each norm stays 1 and the channel's bands share one step. The last field
        // is true for the averages alone, which are band 0.
        quantisers.push_back({config.quantiser, step / norms[b], config.offset, b == 0});
    }
    return quantisers;
}

// The picture up to the wavelet: what every step of a rate search shares.
struct Transformed {
    // The picture's own size, even when the chroma pyramids are of halved planes; codeAt works the
    // plane sizes out from it again.
    int width, height;
    std::array<Pyramid, 3> pyramids;
};

// Reads only the colour, 4:2:0, wavelet and level settings, so the result stays valid while the
// step changes.
Transformed transform(const Picture& picture, const LabConfig& config) {
    ChannelPlanes planes = forwardColour(picture, config.colour);
    if (config.chroma420) {
        planes.cb = subsample420(planes.cb);
        planes.cr = subsample420(planes.cr);
    }
    const auto shapes = channelShapes(picture.width, picture.height, config.chroma420);
    Transformed t{picture.width, picture.height, {}};
    SamplePlane* channels[3] = {&planes.y, &planes.cb, &planes.cr};
    for (int c = 0; c < 3; ++c) {
        // Each plane let go once transformed, so the next pyramid can take its memory.
        const SamplePlane plane = std::move(*channels[c]);
        t.pyramids[c] = forwardWavelet(plane, config.wavelet, channelLevels(config, shapes[c]));
    }
    return t;
}

// `config` must have the levels, wavelet and 4:2:0 setting that `t` was made with: quantisers are
// matched to the pyramid's bands by position, and a lower level count here would index past their
// end.
std::vector<std::uint8_t> codeAt(const Transformed& t, const LabConfig& config) {
    const auto shapes = channelShapes(t.width, t.height, config.chroma420);
    PictureIndices indices;
    for (int c = 0; c < 3; ++c) {
        const auto quantisers = bandQuantisers(config, c, shapes[c], t.width, t.height);
        for (std::size_t b = 0; b < t.pyramids[c].bands.size(); ++b) {
            const Band& band = t.pyramids[c].bands[b];
            IndexBand coded{band.level, band.orientation, band.values.width, band.values.height,
                            std::vector<std::int32_t>(band.values.values.size())};
            quantiseBand(band.values.values, coded.values, quantisers[b]);
            indices[c].push_back(std::move(coded));
        }
    }
    return writeLabFile({config, t.width, t.height}, encodeIndices(indices));
}

// A target in bits per pixel becomes bytes for the whole picture: 0.5 at 640 x 480 is 153600 bits,
// so 19200 bytes. The product starts from a double, so it is not limited to the range of int.
std::size_t rateBudget(const RateTarget& rate, int width, int height) {
    const double bytes =
        rate.kind == RateTarget::Kind::Bytes ? rate.value : rate.value * width * height / 8;
    // Rounded down, so a fraction of a byte does not raise the budget above the target.
    return static_cast<std::size_t>(std::floor(std::min(bytes, 1e12)));
}

}  // namespace

LabEncoded encodeLab(const Picture& picture, const LabConfig& requested) {
    requireValidConfig(requested);
    // The sides are checked before they are multiplied, which keeps the product within 2^26 and so
    // within a 32-bit long. The last test matters because forwardColour reads width x height
    // pixels through a raw pointer.
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxLabSide ||
        picture.height > kMaxLabSide ||
        static_cast<long>(picture.width) * picture.height > kMaxLabPixels ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height) {
        throw std::invalid_argument(
            "the lab codes pictures of 1..8192 a side, at most 2^22 pixels");
    }
    // Coding uses settings that have been through storedConfig, here, in each trial and after the
    // search, so the quantisers are built from what the file holds and not from the raw request.
    LabConfig config = storedConfig(requested);
    config.levels = std::min(config.levels, maxLevels(picture.width, picture.height));
    const Transformed t = transform(picture, config);
    bool fits = true;
    // The target is taken from the request, since the stored settings carry none.
    if (requested.rate.kind != RateTarget::Kind::None) {
        const StepSearch found =
            searchStep(rateBudget(requested.rate, picture.width, picture.height), [&](double step) {
                // Each trial builds the complete file, so the size held against the budget
                // includes all that writeLabFile adds to the coded indices.
                LabConfig trial = config;
                trial.step = step;
                return codeAt(t, storedConfig(trial)).size();
            });
        config.step = found.step;
        config = storedConfig(config);
        fits = found.fits;
    }
    // The search hands back a step and not a file, so the chosen step is coded once more.
    return {codeAt(t, config), config, fits};
}

LabDecoded decodeLab(std::span<const std::uint8_t> file) {
    const LabFileContents contents = readLabFile(file);
    const LabConfig& config = contents.header.config;
    const int width = contents.header.width;
    const int height = contents.header.height;
    const auto shapes = channelShapes(width, height, config.chroma420);
    PictureIndices indices;
    for (int c = 0; c < 3; ++c) {
        // The bands must come in the pyramid's order, because indices, quantisers and pyramid
        // bands are paired by position further down.
        for (const BandShape& band : bandShapes(shapes[c].width, shapes[c].height, config.wavelet,
                                                channelLevels(config, shapes[c]))) {
            indices[c].push_back(
                {band.level, band.orientation, band.width, band.height,
                 std::vector<std::int32_t>(static_cast<std::size_t>(band.width) * band.height)});
        }
    }
    try {
        // A coder failure is passed on as LabFileError, the one type that callers are told to
        // expect for an unreadable file.
        decodeIndices(contents.payload, indices);
    } catch (const CoderError& e) {
        throw LabFileError(std::string("the coded data is damaged: ") + e.what());
    }
    // A channel at a time, so only one pyramid is held at once.
    SamplePlane planes[3];
    for (int c = 0; c < 3; ++c) {
        Pyramid pyramid = emptyPyramid(shapes[c].width, shapes[c].height, config.wavelet,
                                       channelLevels(config, shapes[c]));
        // The steps are worked out again from the header's settings and picture size, exactly as
        // codeAt did.
        const auto quantisers = bandQuantisers(config, c, shapes[c], width, height);
        for (std::size_t b = 0; b < pyramid.bands.size(); ++b) {
            dequantiseBand(indices[c][b].values, pyramid.bands[b].values.values, quantisers[b]);
        }
        planes[c] = inverseWavelet(std::move(pyramid), config.wavelet);
        // Chroma must be back at the picture's size before inverseColour, which throws when the
        // planes differ.
        if (shapes[c].subsampled) planes[c] = upsample420(planes[c], width, height);
    }
    ChannelPlanes rebuilt{std::move(planes[0]), std::move(planes[1]), std::move(planes[2])};
    return {config, inverseColour(rebuilt, config.colour)};
}

}  // namespace wavebench::lab
