#include "workbench/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "colour/pane.h"
#include "workbench/image_bridge.h"

namespace wavebench {

namespace {

// Decoding a whole picture for formats that cannot cut out the corner themselves is
// bounded, so a file whose header claims a huge size fails fast instead of exhausting
// memory.
constexpr int kAllocationLimitMiB = 64;

// A JPEG ends with an end-of-image marker; a decoder asked only for the top rows never
// gets there, so a truncated file is recognised by its missing marker.
constexpr qint64 kJpegTailBytes = 64 * 1024;

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw PictureLoadError(QStringLiteral("Cannot load \"%1\": %2").arg(path, reason).toStdString());
}

void requireReadableFile(const QString& path, QFile& file) {
    const QFileInfo info(path);
    if (!info.exists()) {
        fail(path, info.isSymLink() ? QStringLiteral("the link points to a file that does not exist")
                                    : QStringLiteral("no such file"));
    }
    if (info.isDir()) fail(path, QStringLiteral("it is a folder, not a picture file"));
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    }
    if (file.size() == 0) fail(path, QStringLiteral("the file is empty"));
}

bool jpegHasEnd(QFile& file) {
    const qint64 tail = qMin(file.size(), kJpegTailBytes);
    if (!file.seek(file.size() - tail)) return false;
    const QByteArray bytes = file.read(tail);
    file.seek(0);
    return bytes.contains(QByteArray("\xFF\xD9", 2));
}

}  // namespace

Picture loadPictureFile(const std::string& pathText) {
    const QString path = QString::fromStdString(pathText);
    QFile file(path);
    requireReadableFile(path, file);

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMiB);
    if (!reader.canRead()) {
        fail(path, QStringLiteral("it is not a picture in a format the workbench reads"));
    }
    const QByteArray format = reader.format();
    const QSize fullSize = reader.size();
    if (format == "jpeg" && !jpegHasEnd(file)) {
        fail(path, QStringLiteral("the JPEG data is truncated (no end-of-image marker)"));
    }

    // Only the top-left corner is ever shown, so let the decoder stop there when it can.
    if (fullSize.isValid() && reader.supportsOption(QImageIOHandler::ClipRect)) {
        reader.setClipRect(QRect(0, 0, qMin(fullSize.width(), Pane::kSide),
                                 qMin(fullSize.height(), Pane::kSide)));
    }

    const QImage image = reader.read();
    if (image.isNull()) {
        if (fullSize.isValid() &&
            qint64(fullSize.width()) * fullSize.height() * 4 > qint64(kAllocationLimitMiB) << 20) {
            fail(path, QStringLiteral("the picture is too large (%1 x %2 pixels)")
                           .arg(fullSize.width())
                           .arg(fullSize.height()));
        }
        fail(path, QStringLiteral("the picture data is damaged or incomplete (%1)")
                       .arg(reader.errorString()));
    }
    return pictureFromImage(image.copy(0, 0, qMin(image.width(), Pane::kSide),
                                       qMin(image.height(), Pane::kSide)));
}

std::vector<std::string> readablePictureFormats() {
    std::vector<std::string> formats;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        formats.push_back(format.toStdString());
    }
    return formats;
}

}  // namespace wavebench
