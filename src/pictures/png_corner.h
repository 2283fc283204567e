#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <optional>

#include "colour/picture.h"

namespace wavebench {

// The top-left corner (at most side x side pixels) of a non-interlaced PNG of 8 bits or
// fewer per sample, read row by row through libpng, which stops after the last row
// needed: a PNG of any size shows its corner in the memory of a few rows. As
// non-premultiplied ARGB32, with the colours Qt's own PNG reader gives.
//
// `descriptor` is the open file; its position is moved, the descriptor stays open.
//
// Nothing when the file is a PNG this reader leaves to Qt (interlaced, 16 bits per
// sample), whose every row libpng has then decoded without an error if the picture is
// within the decoding budget; a null image when libpng finds the header or the rows it
// reads damaged or cut short, with libpng's word in `error`.
std::optional<QImage> readPngCorner(int descriptor, int side, QString& error);
// The same from the file's bytes in memory.
std::optional<QImage> readPngCorner(QByteArrayView file, int side, QString& error);

// The whole of a plain PNG (8-bit RGB or RGBA, not interlaced, at most `side` rows, only the
// chunks every encoder writes), decoded from its bytes in one pass of zlib: libpng inflates
// row by row, and with rows this short most of each goes through zlib's slow path, three
// times the time of one pass. The picture (at most `side` columns) as readPngCorner gives
// it; nothing for any other PNG, and for any PNG whose every chunk, checksum, filter and
// image datum is not exactly as it should be, so that libpng decides about it and words
// whatever is wrong in the same way as before. Straight to the picture's colour words, as
// pictureFromImage makes them of readPngCorner's image: no image between.
std::optional<Picture> readPlainPng(QByteArrayView file, int side);

}  // namespace wavebench
