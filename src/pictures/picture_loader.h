#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "colour/picture.h"

namespace wavebench {

// Why a picture file could not be shown, in kinds a front end can word in its own
// language.
enum class PictureLoadReason {
    Missing,      // no such file, or a link to nothing
    Folder,       // a folder, not a file
    NotReadable,  // not a regular file, no permission, or empty
    NotAPicture,  // no reader takes it, or a format that is refused
    Damaged,      // the picture data is damaged or cut short
    TooLarge,     // larger than the decoding limit
};

// The message names the file and the reason in plain English words. The path, and the name
// in the message, are the bytes the loader was given: a front end shows a name that is not
// UTF-8, or holds control characters, in its own way.
class PictureLoadError : public std::runtime_error {
  public:
    PictureLoadError(PictureLoadReason reason, std::string path, const std::string& message)
        : std::runtime_error(message), reason_(reason), path_(std::move(path)) {}

    PictureLoadReason reason() const { return reason_; }
    const std::string& path() const { return path_; }

  private:
    PictureLoadReason reason_;
    std::string path_;
};

// Decodes a picture file into what the source pane shows: at most its top-left
// 128 x 128 pixels as 8-bit RGB, transparency composited over the pane background.
// `path` is the file's name as the file system holds it, byte for byte (never text
// converted through a locale), so any name the system gives out opens, UTF-8 or not.
// While it decodes, the decoders' own warnings are kept off stderr (the error thrown says
// what went wrong). Throws PictureLoadError for a missing, unreadable, truncated, oversized
// or non-picture file. Safe to call on several threads at once.
Picture loadPictureFile(const std::string& path);
// The same from the file's bytes read once into memory, and their SHA-256 in hex in
// `sha256`: the digest is of the very bytes decoded, even when the file is rewritten
// meanwhile. Reads the whole file, where the plain call reads only what the corner needs.
Picture loadPictureFileWithDigest(const std::string& path, std::string& sha256);

// The same two with more of the picture: its top-left `side` x `side` pixels (at most the
// picture), for a region elsewhere to be cut out (regionOf); INT_MAX for the whole.
Picture loadPictureTopLeft(const std::string& path, int side);
Picture loadPictureTopLeftWithDigest(const std::string& path, std::string& sha256, int side);

// The picture formats the installed image plugins read and loadPictureFile accepts, e.g.
// "bmp", "jpeg", "png".
std::vector<std::string> readablePictureFormats();

}  // namespace wavebench
