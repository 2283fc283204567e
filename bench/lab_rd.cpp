// Rate-distortion points of the codec lab and of JPEG, JPEG 2000 and WebP on the same
// pictures, one CSV row per coded file: what tools/lab_vs_codecs.py turns into the table.
//   wavebench_lab_rd [--lab=CONFIG]... PICTURE.ppm...
// Each --lab configuration (codec/lab/lab_config.h) is coded at a ladder of bit rates by
// its rate control; without any, the lab's best. The pictures are binary PPM (P6, 255).
// PSNR is over red, green and blue together against the picture read, bits per pixel
// count the whole file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "codec/lab/lab_codec.h"
#include "other_codecs/other_codecs.h"

namespace {

using wavebench::ColourWord;
using wavebench::Picture;

// Reads the header by formatted extraction, then the samples as one raw block. A header field that
// is not a number, such as a comment line, sets the stream's fail state and is refused with the
// other bad headers.
Picture readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte parts the maximum from the samples. Left unread, it would become
    // the first red sample and shift every channel by one.
    in.get();
    if (!in || magic != "P6" || maximum != 255 || width < 1 || height < 1) {
        throw std::runtime_error(path + ": not a binary 8-bit PPM");
    }
    // Widening the width first keeps the product out of int arithmetic.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) throw std::runtime_error(path + ": ends early");
    Picture picture{width, height, {}};
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Red goes in the low byte, green in the next and blue in the third, the order psnr's
        // shifts take apart.
        picture.pixels.push_back(bytes[i] | (ColourWord{bytes[i + 1]} << 8) |
                                 (ColourWord{bytes[i + 2]} << 16));
    }
    return picture;
}

// Walks a's pixels and indexes b alike, so b needs at least as many, in the same order. An error
// of 1 in every channel gives a mean square of 1 and about 48.13 dB.
double psnr(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const double d = static_cast<double>((a.pixels[i] >> shift) & 0xFF) -
                             static_cast<double>((b.pixels[i] >> shift) & 0xFF);
            sum += d * d;
        }
    }
    const double mse = sum / (3.0 * static_cast<double>(a.pixels.size()));
    // Identical pictures would divide by zero, so they give infinity.
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

void row(const std::string& picture, const std::string& codec, const std::string& setting,
         std::size_t bytes, const Picture& source, const Picture& decoded) {
    // The rate comes from the real file size: 2048 bytes for 128 x 128 pixels are 16384 bits over
    // 16384 pixels, or 1.
    const double bpp = 8.0 * static_cast<double>(bytes) / (source.width * source.height);
    // The codec field is quoted because a lab configuration contains commas.
    std::printf("%s,\"%s\",%s,%zu,%.6f,%.6f\n", picture.c_str(), codec.c_str(), setting.c_str(),
                bytes, bpp, psnr(source, decoded));
}

void labRows(const std::string& name, const Picture& picture, const std::string& config) {
    // Each step multiplies the rate by the fourth root of 2, so it doubles every four rows:
    // fifteen rates, from 0.25 to about 2.83. The next, about 3.36, is past the limit.
    for (double bpp = 0.25; bpp <= 3.01; bpp *= std::sqrt(std::sqrt(2.0))) {
        wavebench::lab::LabConfig c = wavebench::lab::parseLabConfig(config);
        c.rate = {wavebench::lab::RateTarget::Kind::BitsPerPixel, bpp};
        const auto encoded = wavebench::lab::encodeLab(picture, c);
        const auto decoded = wavebench::lab::decodeLab(encoded.file);
        // The setting column holds the rate asked for, while row works out the rate reached.
        row(name, "lab:" + config, std::to_string(bpp), encoded.file.size(), picture,
            decoded.picture);
    }
}

// Sweeps each codec over its own scale, so the setting column means quality for JPEG and WebP but
// compression ratio for JPEG 2000. Against 24 bits a pixel, ratio 6 asks for 4 bits and ratio 120
// for 0.2.
void otherRows(const std::string& name, const Picture& picture) {
    using wavebench::OtherCodec;
    for (int quality = 5; quality <= 100; quality += 5) {
        const auto coded = wavebench::codeAndDecode(OtherCodec::Jpeg, picture, quality);
        row(name, "jpeg", std::to_string(quality), coded.file.size(), picture, coded.decoded);
    }
    for (int ratio : {6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 120}) {
        const auto coded = wavebench::codeAndDecode(OtherCodec::Jpeg2000, picture, ratio);
        row(name, "jpeg2000", std::to_string(ratio), coded.file.size(), picture, coded.decoded);
    }
    for (int quality = 0; quality <= 100; quality += 5) {
        const auto coded = wavebench::codeAndDecode(OtherCodec::Webp, picture, quality);
        row(name, "webp", std::to_string(quality), coded.file.size(), picture, coded.decoded);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> configs, pictures;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A match at position 0 makes this a prefix test, and 6 is the prefix's length. Whatever
        // else is given counts as a picture path.
        if (arg.rfind("--lab=", 0) == 0) {
            configs.push_back(arg.substr(6));
        } else {
            pictures.push_back(arg);
        }
    }
    if (configs.empty()) {
        configs.push_back("quant=deadzone,weights=on,wavelet=97,colour=full420,coder=context");
    }
    try {
        std::printf("picture,codec,setting,bytes,bpp,psnr\n");
        for (const std::string& path : pictures) {
            const Picture picture = readPpm(path);
            for (const std::string& config : configs) labRows(path, picture, config);
            otherRows(path, picture);
        }
    } catch (const std::exception& e) {
        // The first failure ends the run, leaving later pictures uncoded. Rows already printed
        // stay on standard output, apart from this message, so the exit status tells a partial
        // table from a whole one.
        std::cerr << "wavebench_lab_rd: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
