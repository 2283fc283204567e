#pragma once

#include <stdexcept>

namespace wavebench {

// libjpeg could not be opened, or lacks a function we call. The message says which, in
// English. Apart from libjpeg.h, so a caller that only catches it keeps jpeglib.h's macros
// out.
class LibJpegMissing : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace wavebench
