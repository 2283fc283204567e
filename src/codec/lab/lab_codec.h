#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "codec/lab/lab_config.h"
#include "colour/picture.h"

namespace wavebench::lab {

// The lab's codec, every option of LabConfig: colour transform (and 4:2:0), wavelet
// levels, quantiser with or without level weights, context coder, file.
//
//   picture -> Y, Cb, Cr -> [4:2:0] -> wavelet -> quantiser -> context coder -> file
//
// A rate target searches the step first (rate_control.h); the file holds the step used.

struct LabEncoded {
    std::vector<std::uint8_t> file;
    LabConfig config;  // as the file holds it: the step found, the levels used, no target
    bool fits = true;  // false when even the coarsest step is above the rate target
};

// The picture must be 1..8192 a side with at most 2^22 pixels (std::invalid_argument).
LabEncoded encodeLab(const Picture& picture, const LabConfig& config);

struct LabDecoded {
    LabConfig config;
    Picture picture;
};

// Throws LabFileError for a file it cannot read, naming why.
LabDecoded decodeLab(std::span<const std::uint8_t> file);

}  // namespace wavebench::lab
