#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "codec/lab/lab_colour.h"
#include "codec/lab/quantiser.h"
#include "codec/lab/wavelet_pyramid.h"

namespace wavebench::lab {

// The entropy coder. Only the context coder (coefficient_coder.h) for now; the file keeps
// a byte for it so another can join.
enum class Coder { Context };

// What the encoder aims at: the step (threshold) as given, or the largest file not above a
// size, in bytes or in bits per pixel of the picture (the whole file counted).
struct RateTarget {
    enum class Kind { None, Bytes, BitsPerPixel };
    Kind kind = Kind::None;
    double value = 0;

    bool operator==(const RateTarget&) const = default;
};

// Every option of the lab's codec. The defaults are the workbench's own cycle, each
// option a step away from it:
//
//   key      values                                  default
//   quant    threshold | deadzone                    threshold
//   weights  off | on                                off
//   wavelet  block | 53 | 97                         block
//   colour   workbench | workbench420 | full | full420   workbench
//   coder    context                                 context
//   levels   0..7                                    5 (fewer where the plane is small)
//   step     the threshold or luma step, > 0         1
//   chroma   chroma step / luma step, > 0            1
//   offset   dead-zone reconstruction offset, 0..1   0.375
//   rate     none | <x>bpp | <n>B                    none (rate=1.5bpp, rate=2048B)
//
// With weights on, each band's step is `step` divided by the band's synthesis norm and by
// its channel's colour gain (lab_colour.h), so `step` is a step in red, green and blue
// levels at every level and in every channel.
struct LabConfig {
    Quantiser quantiser = Quantiser::Threshold;
    bool weights = false;
    Wavelet wavelet = Wavelet::Block;
    ColourTransform colour = ColourTransform::Workbench;
    bool chroma420 = false;
    Coder coder = Coder::Context;
    int levels = 5;
    double step = 1;
    double chroma = 1;
    double offset = kDefaultReconstructionOffset;
    RateTarget rate;

    bool operator==(const LabConfig&) const = default;
};

inline constexpr int kMaxLabLevels = 7;

// A text that is not a configuration, naming the part that is wrong.
class LabConfigError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// "key=value,key=value,...": any of the keys above, in any order, each at most once;
// the others keep their defaults. An empty text is the defaults.
LabConfig parseLabConfig(std::string_view text);

// Every key in the order above; parseLabConfig(formatLabConfig(c)) == c.
std::string formatLabConfig(const LabConfig& config);

// Throws LabConfigError for a value outside its range (as the parser would).
void requireValidConfig(const LabConfig& config);

}  // namespace wavebench::lab
