#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "colour/picture.h"

namespace wavebench {

// Why a picture file could not be shown; the message names the file and the reason in
// plain words.
class PictureLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a picture file into what the source pane shows: at most its top-left
// 128 x 128 pixels as 8-bit RGB, transparency composited over the pane background.
// Throws PictureLoadError for a missing, unreadable, truncated, oversized or non-picture
// file.
Picture loadPictureFile(const std::string& path);

// The picture formats the installed image plugins read and loadPictureFile accepts, e.g.
// "bmp", "jpeg", "png".
std::vector<std::string> readablePictureFormats();

}  // namespace wavebench
