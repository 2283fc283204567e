#include "pictures/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "colour/pane.h"
#include "pictures/image_bridge.h"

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

// A decoder asked only for the top rows never reaches the end of a JPEG, and libjpeg
// pads missing data with grey rather than failing, so a cut file is found by walking the
// marker structure to the end-of-image marker of the main picture. Segments are skipped
// by their lengths, so an embedded thumbnail (with its own end marker) inside APP1 does not
// count, and whatever a camera appends after the end does not matter.
//
//   FFD8 | FFxx len segment ... | FFDA len header, entropy data (FF00, FFD0-D7 inside) |
//   ... more segments and scans (progressive) ... | FFD9
bool jpegIsComplete(const QString& path) {
    // A separate handle: moving the reader's own file position would corrupt its decoding.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    QByteArray copy;
    const uchar* data = file.map(0, size);
    if (data == nullptr) {
        copy = file.readAll();
        data = reinterpret_cast<const uchar*>(copy.constData());
    }
    qint64 at = 2;  // past FFD8
    while (true) {
        // libjpeg tolerates stray bytes before a marker, so skip them as it does.
        while (at < size && data[at] != 0xFF) ++at;
        while (at < size && data[at] == 0xFF) ++at;
        if (at >= size) return false;
        const uchar marker = data[at++];
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (at + 2 > size) return false;
        const qint64 length = (qint64(data[at]) << 8) | data[at + 1];
        if (length < 2) return false;
        at += length;
        if (marker != 0xDA) continue;
        // Entropy-coded data runs to the next marker that is neither a stuffed FF00 nor a
        // restart marker.
        while (at + 1 < size) {
            if (data[at] == 0xFF && data[at + 1] != 0x00 &&
                !(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7)) {
                break;
            }
            ++at;
        }
    }
}

// A TGA has no magic number at its start, and the ICO reader takes the first bytes of an
// uncompressed one (00 00 02 00 ...) for the header of a cursor, so deciding by content
// never reaches the TGA reader. Qt's TGA reader reads only TGA 2.0 files, which end in
// this footer signature, so the footer names the format for certain.
bool endsInTgaFooter(QFile& file) {
    static constexpr char kSignature[] = "TRUEVISION-XFILE.";  // with its closing NUL
    const qint64 length = sizeof kSignature;
    if (file.size() < length || !file.seek(file.size() - length)) return false;
    const bool tga = file.read(length) == QByteArray(kSignature, length);
    file.seek(0);
    return tga;
}

}  // namespace

Picture loadPictureFile(const std::string& pathText) {
    const QString path = QString::fromStdString(pathText);
    QFile file(path);
    requireReadableFile(path, file);

    const bool tga = endsInTgaFooter(file);
    QImageReader reader(&file, tga ? QByteArray("tga") : QByteArray());
    reader.setDecideFormatFromContent(!tga);
    reader.setAllocationLimit(kAllocationLimitMiB);
    if (!reader.canRead()) {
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
    if (format == "jpeg" && !jpegIsComplete(path)) {
        fail(PictureLoadReason::Damaged, path,
             QStringLiteral("the JPEG data is truncated (no end-of-image marker)"));
    }

    // Only the top-left corner is ever shown, so let the decoder stop there when it can.
    if (fullSize.isValid() && reader.supportsOption(QImageIOHandler::ClipRect)) {
        reader.setClipRect(
            QRect(0, 0, qMin(fullSize.width(), Pane::kSide), qMin(fullSize.height(), Pane::kSide)));
    }

    const QImage image = reader.read();
    if (image.isNull()) {
        if (fullSize.isValid() &&
            qint64(fullSize.width()) * fullSize.height() * 4 > qint64(kAllocationLimitMiB) << 20) {
            fail(PictureLoadReason::TooLarge, path,
                 QStringLiteral("the picture is too large (%1 x %2 pixels)")
                     .arg(fullSize.width())
                     .arg(fullSize.height()));
        }
        fail(PictureLoadReason::Damaged, path,
             QStringLiteral("the picture data is damaged or incomplete (%1)")
                 .arg(reader.errorString()));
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
