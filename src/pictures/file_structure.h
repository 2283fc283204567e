#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QSize>

namespace wavebench {

// Checks on the bytes of a picture file that the decoders do not make: whether the file
// runs to the end its own structure promises. A decoder asked only for the corner never
// reaches the end, and some decoders stop at a cut without a word.

// The chunk structure reaches IEND. Only the chunk lengths are read, by seeking from one to
// the next, so a PNG of a gigabyte is checked without bringing it into memory.
bool pngIsComplete(QIODevice& file);

// Every critical chunk up to IEND holds the CRC of its bytes. The corner reader stops after
// the rows it needs, so without this a damaged IDAT below them would go unseen; libpng
// itself refuses a critical chunk whose CRC is wrong (an ancillary one it only warns about,
// and goes on).
bool pngCriticalChunksIntact(QIODevice& file);

// The first picture's data runs to its terminating empty block.
bool gifIsComplete(QByteArrayView file);

// The hexadecimal bytes after the opening brace cover every row of `size`.
bool xbmIsComplete(QByteArrayView file, QSize size);

// The pixel data after the header and before the footer covers every pixel.
bool tgaIsComplete(QByteArrayView file);

// The width and height a BMP's header gives (the height without its sign), read here
// because Qt's reader gives no size at all for a picture it finds too large; an invalid
// size when the header is too short to give one.
QSize bmpHeaderSize(QByteArrayView file);

// Files no decoder takes, but whose first bytes say which format they begin: an XBM
// header without its data, a WBMP header with fewer bytes after it than it claims.
// Returns the format's name, or nothing.
const char* cutShortHeaderFormat(QByteArrayView file);

}  // namespace wavebench
