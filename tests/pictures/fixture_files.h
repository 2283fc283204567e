#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wavebench::test {

// A folder of fixture files for one test, removed with it.
class FixtureDir {
  public:
    FixtureDir();
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Writes an image through Qt's writer; quality -1 is the writer's default.
    QString writeImage(const QString& name, const QImage& image, const char* format,
                       int quality = -1) const;
    QString writeBytes(const QString& name, const QByteArray& bytes) const;

  private:
    QTemporaryDir dir_;
};

// Writes the bytes as the whole of a file, outside any fixture folder.
void writeBytes(const std::filesystem::path& path, const QByteArray& bytes);

// Leaves `path`, a file just written, a regular file that the loader finds but cannot open
// for reading: its read permission taken away, or, for a process that may read any file
// all the same (root, as the tests run in CI), replaced by a link to a kernel setting that
// may only be written, which the kernel refuses to open for reading even to root. Returns
// what went wrong, empty when the file can no longer be read.
std::string lockAgainstReading(const std::filesystem::path& path);

// The path as loadPictureFile takes it (UTF-8).
std::string utf8(const QString& path);

// Encoded bytes of an image, for cutting and splicing.
QByteArray encode(const QImage& image, const char* format, int quality = -1);

// A GIF made by hand, since Qt has no GIF writer: `indices` row by row into `palette`
// (at most 4 colours, as 0xRRGGBB), optionally one palette index marked transparent.
QByteArray handMadeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                       const std::vector<std::uint8_t>& indices, int transparentIndex = -1);

// The CRC of PNG and MNG chunks and of gzip members.
std::uint32_t crc32(const QByteArray& bytes);

// Appends a PNG (or MNG) chunk: length, type, data and CRC.
void appendPngChunk(QByteArray& out, const char* type, const QByteArray& data);

// A PNG signature and a valid IHDR claiming width x height 8-bit RGB, then a token IDAT
// and IEND: a header that any reader believes, with no real picture behind it.
QByteArray pngHeaderOnly(std::uint32_t width, std::uint32_t height, bool interlaced = false);

// Formats Qt reads but does not write, made by hand from an image (alpha ignored):
// uncompressed 24-bit TGA 2.0 stored top row first; an MNG holding the image's PNG chunks as
// its one frame.
QByteArray handMadeTga(const QImage& image);
QByteArray handMadeMng(const QImage& image);
// A gzip stream of `bytes` in stored (uncompressed) deflate blocks, as an .svgz holds.
QByteArray gzipStored(const QByteArray& bytes);

// Each pixel a different colour, so a shifted, mirrored or cut picture cannot pass.
QImage patterned(int width, int height);
QRgb patternedAt(int x, int y);

}  // namespace wavebench::test
