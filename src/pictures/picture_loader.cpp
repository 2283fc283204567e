#include "pictures/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <climits>
#include <cstring>
#include <optional>

#include "colour/pane.h"
#include "pictures/file_structure.h"
#include "pictures/image_bridge.h"
#include "pictures/png_corner.h"

namespace wavebench {

namespace {

// Decoding a whole picture for formats that cannot cut out the corner themselves is
// bounded, so a file whose header claims a huge size fails fast instead of exhausting
// memory.
constexpr int kAllocationLimitMiB = 64;

[[noreturn]] void fail(PictureLoadReason kind, const QString& path, const QString& reason) {
    throw PictureLoadError(
        kind, path.toStdString(),
        QStringLiteral("Cannot load \"%1\": %2").arg(path, reason).toStdString());
}

void requireReadableFile(const QString& path, QFile& file) {
    const QFileInfo info(path);
    if (!info.exists()) {
        fail(PictureLoadReason::Missing, path,
             info.isSymLink() ? QStringLiteral("the link points to a file that does not exist")
                              : QStringLiteral("no such file"));
    }
    if (info.isDir())
        fail(PictureLoadReason::Folder, path, QStringLiteral("it is a folder, not a picture file"));
    // Opening a pipe blocks until someone writes to it, and a device never ends.
    if (!info.isFile())
        fail(PictureLoadReason::NotReadable, path, QStringLiteral("it is not a regular file"));
    if (!file.open(QIODevice::ReadOnly)) {
        fail(PictureLoadReason::NotReadable, path,
             QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    }
    if (file.size() == 0)
        fail(PictureLoadReason::NotReadable, path, QStringLiteral("the file is empty"));
}

// The file's bytes for the structure checks: mapped, so a check that reads only a header
// brings in only its first page.
class FileBytes {
  public:
    explicit FileBytes(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly)) return;
        const uchar* data = file_.map(0, file_.size());
        if (data != nullptr) {
            view_ = QByteArrayView(data, file_.size());
        } else {
            copy_ = file_.readAll();
            view_ = copy_;
        }
    }
    QByteArrayView view() const { return view_; }

  private:
    QFile file_;
    QByteArray copy_;
    QByteArrayView view_;
};

[[noreturn]] void failCut(const QString& path, const QString& detail) {
    fail(PictureLoadReason::Damaged, path,
         QStringLiteral("the picture data is damaged or incomplete (%1)").arg(detail));
}

// Decodes the BMP into `image`; the reader makes an image of its own when the given one
// does not fit.
bool decodeInto(const QString& path, QImage& image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&file, "bmp");
    reader.setAllocationLimit(kAllocationLimitMiB);
    return reader.read(&image);
}

QImage filledImage(QSize size, QImage::Format format, unsigned char byte) {
    QImage image(size, format);
    if (!image.isNull()) std::memset(image.bits(), byte, std::size_t(image.sizeInBytes()));
    return image;
}

// The pixel as stored, whatever the format: an index for palette and one-bit images.
uint storedPixel(const QImage& image, int x, int y) {
    return image.depth() <= 8 ? uint(image.pixelIndex(x, y)) : image.pixel(x, y);
}

// Qt's BMP reader stops at the end of the data without a word, and leaves the rows it never
// reached (and the pixels an RLE file skips) as the allocator left them. Given an image of
// the size and format it would make, it writes into that one, so the file is decoded twice,
// into all zero bits and into all one bits: a pixel that differs between the two was never
// written, and shows the pane background.
//
// The header's size and format are a first guess (the reader's own guess misses an alpha
// mask); when the reader makes an image of its own instead, that image gives the right ones.
QImage decodeBmp(const QString& path, QSize size, QImage::Format format) {
    for (int guess = 0; guess < 2; ++guess) {
        QImage zeros = filledImage(size, format, 0x00);
        if (zeros.isNull()) return {};
        const uchar* given = zeros.constBits();
        if (!decodeInto(path, zeros)) return {};
        if (zeros.constBits() != given) {
            size = zeros.size();
            format = zeros.format();
            continue;
        }
        // One whole picture in memory at a time: of the first, only the corner is kept.
        const QRect corner(0, 0, qMin(size.width(), Pane::kSide), qMin(size.height(), Pane::kSide));
        const QImage zeroCorner = zeros.copy(corner);
        zeros = QImage();
        QImage ones = filledImage(size, format, 0xFF);
        given = ones.constBits();
        if (ones.isNull() || !decodeInto(path, ones) || ones.constBits() != given) return {};

        QImage shown = zeroCorner.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < corner.height(); ++y) {
            for (int x = 0; x < corner.width(); ++x) {
                if (storedPixel(zeroCorner, x, y) != storedPixel(ones, x, y))
                    shown.setPixel(x, y, 0);
            }
        }
        return shown;
    }
    return {};
}

bool tooLargeToDecode(QSize size) {
    return qint64(size.width()) * size.height() * 4 > qint64(kAllocationLimitMiB) << 20;
}

[[noreturn]] void failTooLarge(const QString& path, QSize size) {
    fail(PictureLoadReason::TooLarge, path,
         QStringLiteral("the picture is too large (%1 x %2 pixels)")
             .arg(size.width())
             .arg(size.height()));
}

// Where the format lets us tell, a file that ends before its own structure does is refused
// before decoding, so no decoder can show a part of it as if it were the whole.
void requireWhole(const QString& path, const QByteArray& format, QByteArrayView bytes, QSize size) {
    // A decoder asked only for the top rows never reaches the end of a JPEG, and libjpeg
    // pads missing data with grey rather than failing.
    if (format == "jpeg" && !jpegIsComplete(bytes)) {
        fail(PictureLoadReason::Damaged, path,
             QStringLiteral("the JPEG data is truncated (no end-of-image marker)"));
    }
    // The PNG corner reader stops after the rows it needs, so it would never see a cut below.
    if (format == "png") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !pngIsComplete(file))
            failCut(path, QStringLiteral("the PNG data ends before its IEND chunk"));
    }
    // Qt's GIF reader shows the picture's own background colour where the data ran out.
    if (format == "gif" && !gifIsComplete(bytes))
        failCut(path, QStringLiteral("the GIF data ends inside the first picture"));
    // Qt's XBM reader fills the bytes after a cut with white.
    if (format == "xbm" && !xbmIsComplete(bytes, size))
        failCut(path, QStringLiteral("the XBM data has fewer bytes than its rows need"));
    // Qt's TGA reader takes every pixel it cannot read as black.
    if (format == "tga" && !tgaIsComplete(bytes))
        failCut(path, QStringLiteral("the TGA data has fewer bytes than its pixels need"));
}

}  // namespace

Picture loadPictureFile(const std::string& pathText) {
    const QString path = QString::fromStdString(pathText);
    QFile file(path);
    requireReadableFile(path, file);
    const FileBytes bytes(path);

    QImageReader reader(&file);
    // TGA has no signature at its start, and the first bytes of an ordinary one (00 00 02 00)
    // read as an empty cursor file; its 2.0 footer, which Qt's TGA reader requires, names it.
    if (bytes.view().endsWith(QByteArrayView("TRUEVISION-XFILE.\0", 18))) {
        reader.setFormat("tga");
    } else {
        reader.setDecideFormatFromContent(true);
    }
    reader.setAllocationLimit(kAllocationLimitMiB);
    if (!reader.canRead()) {
        if (const char* cut = cutShortHeaderFormat(bytes.view())) {
            failCut(path, QStringLiteral("a %1 header without the data it announces")
                              .arg(QLatin1String(cut)));
        }
        fail(PictureLoadReason::NotAPicture, path,
             QStringLiteral("it is not a picture in a format the workbench reads"));
    }
    const QByteArray format = reader.format();
    // Qt's ICNS reader believes the entry lengths in the file and asks for up to 2 GiB in
    // one piece, so a file of a few hundred bytes aborts the program where memory is
    // limited. An Apple icon container is no picture to teach with.
    if (format == "icns") {
        fail(PictureLoadReason::NotAPicture, path,
             QStringLiteral("ICNS icon files are not read (their sizes cannot be trusted)"));
    }
    const QSize fullSize = reader.size();
    requireWhole(path, format, bytes.view(), fullSize);

    QImage image;
    QString error;
    if (format == "png") {
        if (std::optional<QImage> corner = readPngCorner(path, Pane::kSide, error)) {
            if (corner->isNull()) failCut(path, error);
            return pictureFromImage(*corner);
        }
    }
    if (format == "bmp") {
        // A BMP stored from the top gives its height as a negative number.
        const qint64 height = qAbs(qint64(fullSize.height()));
        const QSize size(fullSize.width(), int(qMin<qint64>(height, INT_MAX)));
        if (size.isEmpty()) failCut(path, QStringLiteral("the BMP header gives no size"));
        if (tooLargeToDecode(size)) failTooLarge(path, size);
        image = decodeBmp(path, size, reader.imageFormat());
        error = QStringLiteral("Unable to read image data");
    } else {
        // Only the top-left corner is ever shown, so let the decoder stop there when it can.
        if (fullSize.isValid() && reader.supportsOption(QImageIOHandler::ClipRect)) {
            reader.setClipRect(QRect(0, 0, qMin(fullSize.width(), Pane::kSide),
                                     qMin(fullSize.height(), Pane::kSide)));
        }
        image = reader.read();
        error = reader.errorString();
    }
    if (image.isNull()) {
        if (fullSize.isValid() && tooLargeToDecode(fullSize)) failTooLarge(path, fullSize);
        failCut(path, error);
    }
    return pictureFromImage(
        image.copy(0, 0, qMin(image.width(), Pane::kSide), qMin(image.height(), Pane::kSide)));
}

std::vector<std::string> readablePictureFormats() {
    std::vector<std::string> formats;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (format == "icns") continue;  // installed, but refused by loadPictureFile
        formats.push_back(format.toStdString());
    }
    return formats;
}

}  // namespace wavebench
