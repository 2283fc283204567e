/*
 * Codes the top-left corner of a picture with the lab codec, decodes the bytes again to measure
 * them, and words the outcome as report lines. The coder and the PSNR measurement work on the same
 * corner pane, so size, bit rate and PSNR all describe the same pixels. The encode report reads a
 * finished LabCoded, while the decode report works from a decoded file and a byte count alone.
 */
#include "frontend/real_files/lab_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "codec/lab/lab_file.h"
#include "codec/measures.h"
#include "frontend/figures/compared_corner.h"
#include "frontend/figures/figures_table.h"
#include "frontend/steps/usage.h"

namespace wavebench {

namespace {

constexpr char kLabMagic[4] = {'W', 'B', 'L', 'B'};

// The lower bound turns a negative side into an empty extent; with a pane side of 128, a 300 x 90
// picture gives 128 x 90.
PictureExtent cornerOf(const Picture& picture) {
    return {std::clamp(picture.width, 0, Pane::kSide), std::clamp(picture.height, 0, Pane::kSide)};
}

Pane paneOf(const Picture& picture, PictureExtent extent) {
    Pane pane(extent.width, extent.height);
    pane.setPicture(picture);
    return pane;
}

std::string shown(double value, FigureUnit unit) {
    return shownFigure(value, unit, Language::English);
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

// The size test comes first so that memcmp does not read past the end of a file shorter than the
// magic. True says nothing about whether the rest of the file decodes.
bool isLabFile(std::span<const std::uint8_t> file) {
    return file.size() >= sizeof kLabMagic && std::memcmp(file.data(), kLabMagic, 4) == 0;
}

lab::LabConfig labConfigOf(const std::string& text) {
    try {
        return lab::parseLabConfig(text);
    } catch (const lab::LabConfigError& error) {
        // Only LabConfigError is turned into a usage error that quotes the text; other exceptions
        // pass through unchanged.
        throw UsageError("\"" + text + "\" is no lab configuration: " + error.what());
    }
}

LabCoded codeLabCorner(const Picture& picture, const lab::LabConfig& config) {
    const PictureExtent corner = cornerOf(picture);
    const Pane source = paneOf(picture, corner);
    LabCoded coded;
    coded.encoded = lab::encodeLab(cornerPicture(source, corner), config);
    // Decoding starts from the finished file's bytes, so the PSNR below measures what a reader of
    // that file gets.
    coded.decoded = lab::decodeLab(coded.encoded.file).picture;
    coded.figures.gap = FiguresGap::None;
    coded.figures.bytes = static_cast<double>(coded.encoded.file.size());
    // The rate is taken over the corner, not the whole picture: 2048 bytes for 128 x 128 pixels
    // are 1 bit per pixel.
    coded.figures.bitsPerPixel = bitsPerPixel(coded.encoded.file.size(), corner);
    coded.figures.psnrOverall = colourPsnr(source, paneOf(coded.decoded, corner)).overall;
    return coded;
}

std::vector<std::string> labEncodeReport(const LabCoded& coded) {
    std::vector<std::string> lines = {
        "encode: the lab file of the " + sizeText(coded.decoded.width, coded.decoded.height) +
            " corner, configuration " + lab::formatLabConfig(coded.encoded.config),
        "encode: " + shown(coded.figures.bytes, FigureUnit::Bytes) + " bytes, " +
            shown(coded.figures.bitsPerPixel, FigureUnit::BitsPerPixel) +
            " bits per colour pixel; PSNR of the picture decoded from it: " +
            shown(coded.figures.psnrOverall, FigureUnit::Decibels)};
    // A missed rate target is no failure here: the file exists and its figures stand, so the
    // report only gains a line.
    if (!coded.encoded.fits) {
        lines.push_back(
            "encode: even the coarsest step is above the rate target; that file is "
            "written");
    }
    return lines;
}

std::vector<std::string> labDecodeReport(const lab::LabDecoded& decoded, std::size_t bytes) {
    const PictureExtent extent{decoded.picture.width, decoded.picture.height};
    return {"decode: a lab file of " + sizeText(extent.width, extent.height) +
                " pixels, configuration " + lab::formatLabConfig(decoded.config),
            "decode: " + std::to_string(bytes) + " bytes, " +
                shown(bitsPerPixel(bytes, extent), FigureUnit::BitsPerPixel) +
                " bits per colour pixel"};
}

}  // namespace wavebench
