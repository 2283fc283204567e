#include "pictures/picture_loader.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QIODevice>
#include <QImageReader>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#include "colour/pane.h"
#include "libjpeg/libjpeg_missing.h"
#include "pictures/decode_budget.h"
#include "pictures/file_structure.h"
#include "pictures/image_bridge.h"
#include "pictures/jpeg_check.h"
#include "pictures/png_corner.h"
#include "pictures/qt_messages.h"
#include "pictures/svg_text.h"

namespace wavebench {

namespace {

// The name as given, byte for byte: each front end shows a name that is not UTF-8 (or holds
// control characters) in its own way.
[[noreturn]] void fail(PictureLoadReason kind, const std::string& path, const QString& reason) {
    throw PictureLoadError(kind, path, "Cannot load \"" + path + "\": " + reason.toStdString());
}

// The decoders report damage through Qt's warnings ("libpng error: ...") before the loader
// throws its own message naming the file and the reason, so while any load is decoding
// only Qt's critical and fatal messages get through, to the handler the process had. Loads
// overlap on a sweep's threads: the first to start installs the quiet handler, the last to
// end gives the process its own handler back.
class QuietDecoders {
  public:
    QuietDecoders() {
        const std::lock_guard lock(mutex_);
        if (users_++ == 0) previous_ = qInstallMessageHandler(keepOnlySerious);
    }
    ~QuietDecoders() {
        const std::lock_guard lock(mutex_);
        if (--users_ == 0) qInstallMessageHandler(previous_.exchange(nullptr));
    }
    QuietDecoders(const QuietDecoders&) = delete;
    QuietDecoders& operator=(const QuietDecoders&) = delete;

  private:
    static void keepOnlySerious(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
        if (type != QtCriticalMsg && type != QtFatalMsg) return;
        if (const QtMessageHandler previous = previous_) {
            previous(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        }
    }

    static inline std::mutex mutex_;
    static inline int users_ = 0;
    static inline std::atomic<QtMessageHandler> previous_ = nullptr;
};

// The picture file, opened once by the bytes of its name. Qt's file classes name a file by
// text, and a name whose bytes are not UTF-8 has no text that gives the bytes back, so
// every reader below reads through this one descriptor instead of opening the name again.
class OpenedFile {
  public:
    explicit OpenedFile(const std::string& path) : path_(path) {
        // No file name holds a zero byte; the system would read the name only up to it.
        if (path.find('\0') != std::string::npos)
            fail(PictureLoadReason::Missing, path, QStringLiteral("no such file"));
        struct stat info {};
        // stat follows links: a link to a picture is the picture.
        if (::stat(path.c_str(), &info) != 0) {
            if (errno == ELOOP)
                fail(PictureLoadReason::Missing, path,
                     QStringLiteral("the link leads round in a loop, to no file"));
            struct stat link {};
            const bool dangling = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
            fail(PictureLoadReason::Missing, path,
                 dangling ? QStringLiteral("the link points to a file that does not exist")
                          : QStringLiteral("no such file"));
        }
        if (S_ISDIR(info.st_mode))
            fail(PictureLoadReason::Folder, path,
                 QStringLiteral("it is a folder, not a picture file"));
        // Opening a pipe blocks until someone writes to it, and a device never ends.
        if (!S_ISREG(info.st_mode)) failIrregular();
        // O_NONBLOCK: should a pipe take the file's place after the check, opening it must
        // not wait for a writer either.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            const int error = errno;
            fail(PictureLoadReason::NotReadable, path,
                 QStringLiteral("the file cannot be read (%1)")
                     .arg(QString::fromLocal8Bit(std::strerror(error))));
        }
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd_);
            failIrregular();
        }
        if (info.st_size == 0) {
            ::close(fd_);
            fail(PictureLoadReason::NotReadable, path, QStringLiteral("the file is empty"));
        }
        size_ = info.st_size;
    }
    ~OpenedFile() { ::close(fd_); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    const std::string& path() const { return path_; }
    int descriptor() const { return fd_; }

    qint64 size() const { return size_; }

    // Reads the whole file into memory once; from then on every reader reads those bytes,
    // so a file rewritten meanwhile cannot give one reader one version and another the
    // next. A file cut short after the size was taken is what was read of it.
    void takeSnapshot() {
        QByteArray bytes(size_, Qt::Uninitialized);
        qint64 got = 0;
        while (got < size_) {
            const ssize_t part = ::pread(fd_, bytes.data() + got, std::size_t(size_ - got), got);
            if (part < 0 && errno == EINTR) continue;
            if (part < 0) {
                const int error = errno;
                fail(PictureLoadReason::NotReadable, path_,
                     QStringLiteral("the file cannot be read (%1)")
                         .arg(QString::fromLocal8Bit(std::strerror(error))));
            }
            if (part == 0) break;
            got += part;
        }
        if (got == 0)
            fail(PictureLoadReason::NotReadable, path_, QStringLiteral("the file is empty"));
        bytes.truncate(got);
        snapshot_ = bytes;
        size_ = got;
    }
    // The bytes read by takeSnapshot(); empty before.
    const QByteArray& snapshot() const { return snapshot_; }

    // The file as a Qt device of its own, reading from the first byte.
    std::unique_ptr<QIODevice> device() const {
        if (!snapshot_.isEmpty()) {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(snapshot_);  // shared, not copied
            buffer->open(QIODevice::ReadOnly);
            return buffer;
        }
        return std::make_unique<Reader>(fd_, size_);
    }

  private:
    [[noreturn]] void failIrregular() const {
        fail(PictureLoadReason::NotReadable, path_, QStringLiteral("it is not a regular file"));
    }

    // pread leaves the descriptor's position alone, so each reader has a position of its
    // own and several readers of one file never disturb each other. Unbuffered, as QBuffer
    // is: readData then reads at pos().
    class Reader : public QIODevice {
      public:
        Reader(int fd, qint64 size) : fd_(fd), size_(size) {
            open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        }
        bool isSequential() const override { return false; }
        qint64 size() const override { return size_; }

      protected:
        qint64 readData(char* data, qint64 most) override {
            for (;;) {
                const ssize_t got = ::pread(fd_, data, std::size_t(most), off_t(pos()));
                if (got >= 0 || errno != EINTR) return got;
            }
        }
        qint64 writeData(const char*, qint64) override { return -1; }

      private:
        int fd_;
        qint64 size_;
    };

    std::string path_;
    int fd_ = -1;
    qint64 size_ = 0;
    QByteArray snapshot_;
};

// The file's bytes for the structure checks: mapped, so a check that reads only a header
// brings in only its first page.
class FileBytes {
  public:
    explicit FileBytes(const OpenedFile& file) : size_(std::size_t(file.size())) {
        if (!file.snapshot().isEmpty()) {
            view_ = file.snapshot();
            return;
        }
        void* data = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
        if (data != MAP_FAILED) {
            mapped_ = data;
            view_ = QByteArrayView(static_cast<const char*>(data), file.size());
        } else {
            copy_ = file.device()->readAll();
            view_ = copy_;
        }
    }
    ~FileBytes() {
        if (mapped_ != nullptr) ::munmap(mapped_, size_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    QByteArrayView view() const { return view_; }

  private:
    std::size_t size_;
    void* mapped_ = nullptr;
    QByteArray copy_;
    QByteArrayView view_;
};

[[noreturn]] void failCut(const std::string& path, const QString& detail) {
    fail(PictureLoadReason::Damaged, path,
         QStringLiteral("the picture data is damaged or incomplete (%1)").arg(detail));
}

// Decodes the BMP into `image`; the reader makes an image of its own when the given one
// does not fit.
bool decodeInto(const OpenedFile& file, QImage& image) {
    const std::unique_ptr<QIODevice> device = file.device();
    QImageReader reader(device.get(), "bmp");
    reader.setAllocationLimit(kDecodeBudgetMiB);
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
QImage decodeBmp(const OpenedFile& file, QSize size, QImage::Format format, int side) {
    for (int guess = 0; guess < 2; ++guess) {
        QImage zeros = filledImage(size, format, 0x00);
        if (zeros.isNull()) return {};
        const uchar* given = zeros.constBits();
        if (!decodeInto(file, zeros)) return {};
        if (zeros.constBits() != given) {
            size = zeros.size();
            format = zeros.format();
            continue;
        }
        // One whole picture in memory at a time: of the first, only the corner is kept.
        const QRect corner(0, 0, qMin(size.width(), side), qMin(size.height(), side));
        const QImage zeroCorner = zeros.copy(corner);
        zeros = QImage();
        QImage ones = filledImage(size, format, 0xFF);
        given = ones.constBits();
        if (ones.isNull() || !decodeInto(file, ones) || ones.constBits() != given) return {};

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
    // Each side is below 2^31, so their product fits; four bytes a pixel might not.
    return qint64(size.width()) * size.height() > kDecodeBudgetBytes / 4;
}

[[noreturn]] void failTooLarge(const std::string& path, QSize size) {
    fail(PictureLoadReason::TooLarge, path,
         QStringLiteral("the picture is too large (%1 x %2 pixels)")
             .arg(size.width())
             .arg(size.height()));
}

// Where the format lets us tell, a file that ends before its own structure does is refused
// before decoding, so no decoder can show a part of it as if it were the whole.
void requireWhole(const OpenedFile& file, const QByteArray& format, QByteArrayView bytes,
                  QSize size) {
    const std::string& path = file.path();
    // A decoder asked only for the top rows never reaches the end of a JPEG, and libjpeg
    // shows missing or broken data as grey with no more than a warning.
    if (format == "jpeg") {
        JpegCheck check;
        try {
            check = checkJpegData(bytes);
        } catch (const LibJpegMissing& e) {
            // Without libjpeg this program reads no JPEG, whether or not Qt's reader could.
            fail(PictureLoadReason::NotAPicture, path, QString::fromStdString(e.what()));
        }
        if (check.damage == JpegCheck::Damage::OverBudget)
            fail(PictureLoadReason::TooLarge, path, check.detail);
        if (check.damage != JpegCheck::Damage::None)
            fail(PictureLoadReason::Damaged, path, check.detail);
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

// Only the top-left corner is shown.
Picture shownCorner(const QImage& image, int side) {
    return pictureFromImage(
        image.copy(0, 0, qMin(image.width(), side), qMin(image.height(), side)));
}

// Qt's SVG reader inflates a compressed file whole and parses the text into a document
// before it draws a pixel, so the text is read here first, within its bounds, and the
// reader given the text alone.
Picture loadSvg(const std::string& path, QByteArrayView bytes, int side) {
    const SvgText svg = readSvgText(bytes);
    switch (svg.refusal) {
        case SvgText::Refusal::None:
            break;
        case SvgText::Refusal::TooLarge:
            fail(PictureLoadReason::TooLarge, path,
                 QStringLiteral("the picture is too large (%1)").arg(svg.detail));
        case SvgText::Refusal::Damaged:
            failCut(path, svg.detail);
        case SvgText::Refusal::Refused:
            fail(PictureLoadReason::NotAPicture, path, svg.detail);
    }
    QBuffer text;
    text.setData(svg.text);
    text.open(QIODevice::ReadOnly);
    QImageReader reader(&text, "svg");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.isValid()) {
        reader.setClipRect(QRect(0, 0, qMin(size.width(), side), qMin(size.height(), side)));
    }
    const QImage image = reader.read();
    if (image.isNull()) failCut(path, reader.errorString());
    return shownCorner(image, side);
}

Picture decodeOpened(const OpenedFile& file, int side) {
    const std::string& path = file.path();
    const QuietDecoders quiet;
    const FileBytes bytes(file);

    // TGA has no signature at its start, and the first bytes of an ordinary one (00 00 02 00)
    // read as an empty cursor file; its 2.0 footer, which Qt's TGA reader requires, names it.
    const bool tga = bytes.view().endsWith(QByteArrayView("TRUEVISION-XFILE.\0", 18));
    const bool png = !tga && bytes.view().startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8));
    // A plain PNG, whole to its end, needs no image reader at all.
    if (png && pngIsComplete(*file.device())) {
        if (std::optional<Picture> plain = readPlainPng(bytes.view(), side)) {
            return std::move(*plain);
        }
    }

    const std::unique_ptr<QIODevice> device = file.device();
    QImageReader reader(device.get());
    if (tga) {
        reader.setFormat("tga");
    } else if (png) {
        // A PNG names itself in its first eight bytes, and no plugin claims those. Deciding
        // from the content would ask every image-format plugin first, loading each (and
        // libtiff, libwebp, Qt SVG...) at the first picture and probing them all again at
        // every load; Qt reads PNG itself, so a PNG needs none of them.
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    reader.setAllocationLimit(kDecodeBudgetMiB);
    if (!reader.canRead()) {
        if (const char* cut = cutShortHeaderFormat(bytes.view())) {
            failCut(path, QStringLiteral("a %1 header without the data it announces")
                              .arg(QLatin1String(cut)));
        }
        fail(PictureLoadReason::NotAPicture, path,
             QStringLiteral("it is not a picture in a format the workbench reads"));
    }
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz") return loadSvg(path, bytes.view(), side);
    // Qt's ICNS reader believes the entry lengths in the file and asks for up to 2 GiB in
    // one piece, so a file of a few hundred bytes aborts the program where memory is
    // limited. An Apple icon container is no picture to teach with.
    if (format == "icns") {
        fail(PictureLoadReason::NotAPicture, path,
             QStringLiteral("ICNS icon files are not read (their sizes cannot be trusted)"));
    }
    // Before Qt's PNG reader reads the header: its libpng prints its errors (a damaged
    // IHDR's "CRC error") on stderr, ahead of the message naming the file. The PNG corner
    // reader stops after the rows it needs, so it would never see a cut below them either.
    if (format == "png" && !pngIsComplete(*file.device())) {
        failCut(path, QStringLiteral("the PNG data ends before its IEND chunk"));
    }
    if (format == "png" && !pngCriticalChunksIntact(*file.device())) {
        failCut(path, QStringLiteral("the PNG data is corrupt (a chunk fails its CRC)"));
    }
    // libpng reads the header (and a PNG left to Qt whole) with handlers of ours first:
    // Qt's reader lets libpng print its errors, from reading the size on.
    QString error;
    if (format == "png") {
        const std::optional<QImage> corner = file.snapshot().isEmpty()
                                                 ? readPngCorner(file.descriptor(), side, error)
                                                 : readPngCorner(file.snapshot(), side, error);
        if (corner) {
            if (corner->isNull()) failCut(path, error);
            return pictureFromImage(*corner);
        }
    }
    const QSize fullSize = reader.size();
    requireWhole(file, format, bytes.view(), fullSize);

    QImage image;
    if (format == "bmp") {
        // A BMP stored from the top gives its height as a negative number.
        const qint64 height = qAbs(qint64(fullSize.height()));
        const QSize size(fullSize.width(), int(qMin<qint64>(height, INT_MAX)));
        if (size.isEmpty()) {
            const QSize given = bmpHeaderSize(bytes.view());
            if (!given.isEmpty() && tooLargeToDecode(given)) failTooLarge(path, given);
            failCut(path, QStringLiteral("the BMP header gives no size"));
        }
        if (tooLargeToDecode(size)) failTooLarge(path, size);
        image = decodeBmp(file, size, reader.imageFormat(), side);
        error = QStringLiteral("Unable to read image data");
    } else {
        // Only the top-left corner is ever shown, so let the decoder stop there when it can.
        if (fullSize.isValid() && reader.supportsOption(QImageIOHandler::ClipRect)) {
            reader.setClipRect(
                QRect(0, 0, qMin(fullSize.width(), side), qMin(fullSize.height(), side)));
        }
        image = reader.read();
        error = reader.errorString();
    }
    if (image.isNull()) {
        if (fullSize.isValid() && tooLargeToDecode(fullSize)) failTooLarge(path, fullSize);
        failCut(path, error);
    }
    return shownCorner(image, side);
}

// Every load, from the file or from its bytes read once, decodes within the same budget: a
// decoder's request for memory the system does not give is the picture's fault, refused as
// too large, and the front end goes on as after any other refusal.
Picture decodeWithinBudget(OpenedFile& file, bool snapshot, int side) {
    static std::once_flag quietTiff;
    std::call_once(quietTiff, quietTiffMessages);
    try {
        if (snapshot) file.takeSnapshot();
        return decodeOpened(file, side);
    } catch (const std::bad_alloc&) {
        fail(PictureLoadReason::TooLarge, file.path(),
             QStringLiteral("there is not enough memory to decode the picture"));
    }
}

}  // namespace

Picture loadPictureFile(const std::string& path) {
    return loadPictureTopLeft(path, Pane::kSide);
}

Picture loadPictureFileWithDigest(const std::string& path, std::string& sha256) {
    return loadPictureTopLeftWithDigest(path, sha256, Pane::kSide);
}

Picture loadPictureTopLeft(const std::string& path, int side) {
    OpenedFile file(path);
    return decodeWithinBudget(file, false, side);
}

Picture loadPictureTopLeftWithDigest(const std::string& path, std::string& sha256, int side) {
    OpenedFile file(path);
    Picture picture = decodeWithinBudget(file, true, side);
    sha256 =
        QCryptographicHash::hash(file.snapshot(), QCryptographicHash::Sha256).toHex().toStdString();
    return picture;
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
