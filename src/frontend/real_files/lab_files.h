#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codec/lab/lab_codec.h"
#include "colour/picture.h"
#include "frontend/figures/file_figures.h"

namespace wavebench {

// The codec lab's file (src/codec/lab, docs/lab-file.md) as every front end reaches it: the
// picture's compared corner (its top-left 128 x 128 pixels, as the source pane shows it)
// coded in one configuration, and a lab file read back.

// A lab file starts with these four bytes; a coefficient file never does.
bool isLabFile(std::span<const std::uint8_t> file);

// Throws UsageError naming the fault for a text that is no lab configuration.
lab::LabConfig labConfigOf(const std::string& text);

struct LabCoded {
    lab::LabEncoded encoded;  // the file and the configuration it holds
    Picture decoded;          // the file decoded
    FileFigures figures;      // the file against the corner
};

// The corner of `picture` coded in `config`, decoded and compared with the corner.
LabCoded codeLabCorner(const Picture& picture, const lab::LabConfig& config);

// The twin's report of a coded corner: the configuration the file holds, its bytes, bits
// per colour pixel and PSNR, and whether a rate target was met.
std::vector<std::string> labEncodeReport(const LabCoded& coded);

// The twin's report of a decoded lab file: its configuration, size, bytes and bits per
// colour pixel (the file holds no source, so no PSNR).
std::vector<std::string> labDecodeReport(const lab::LabDecoded& decoded, std::size_t bytes);

}  // namespace wavebench
