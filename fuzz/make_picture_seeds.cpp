// Writes the seed pictures of the picture fuzz target: one tiny picture in every format
// that Qt can write here, plus a few made by hand. Run it by hand after changing it:
//   make_picture_seeds fuzz/corpus/picture

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <cstdio>

namespace {

QImage pattern(int width, int height, QImage::Format format) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(
                x, y,
                qRgba(x * 255 / width, y * 255 / height, (x ^ y) * 16 & 0xFF, x == 0 ? 0 : 255));
        }
    }
    return image.convertToFormat(format);
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
        return 1;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (format == "jpeg" || format == "tiff") continue;  // the same writers as jpg, tif
        QImageWriter writer(dir.filePath("seed-6x5." + QString::fromLatin1(format)), format);
        writer.setQuality(50);
        const bool written = writer.write(pattern(6, 5, QImage::Format_ARGB32));
        std::printf("%s: %s\n", format.constData(), written ? "written" : "not written");
    }
    // Sizes beyond the pane, so the corner is cut; a grey and a progressive JPEG.
    ok &= pattern(140, 3, QImage::Format_RGB32).save(dir.filePath("wide-140x3.png"));
    ok &= pattern(2, 131, QImage::Format_RGB32).save(dir.filePath("tall-2x131.jpg"), "jpeg", 30);
    ok &= pattern(9, 9, QImage::Format_Grayscale8).save(dir.filePath("grey-9x9.jpg"), "jpeg", 50);
    ok &= pattern(8, 4, QImage::Format_Indexed8).save(dir.filePath("palette-8x4.png"));
    QImageWriter progressive(dir.filePath("progressive-16x16.jpg"), "jpeg");
    progressive.setProgressiveScanWrite(true);
    progressive.setQuality(40);
    ok &= progressive.write(pattern(16, 16, QImage::Format_RGB32));

    // Cut short: a BMP (whose reader stops without a word) in mid-row, a palette BMP after
    // two rows, a GIF inside its picture data.
    const auto cutSeed = [&](const QString& name, const QImage& image, const char* format,
                             qsizetype keep) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format)) return false;
        return writeBytes(dir.filePath(name), bytes.left(keep < 0 ? bytes.size() + keep : keep));
    };
    ok &= cutSeed("cut-12x10-rgb.bmp", pattern(12, 10, QImage::Format_RGB32), "bmp", -50);
    ok &= cutSeed("cut-12x10-palette.bmp", pattern(12, 10, QImage::Format_Indexed8), "bmp", -90);

    // GIF, SVG and TGA, which Qt reads but does not write.
    ok &= writeBytes(dir.filePath("dot-1x1.gif"),
                     QByteArray::fromHex("47494638396101000100800000ffffff00000021f904010000000"
                                         "02c00000000010001000002024401003b"));
    ok &= writeBytes(dir.filePath("shapes.svg"),
                     "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                     "<rect width='20' height='10' fill='#3080c0'/>"
                     "<circle cx='5' cy='5' r='4' fill='red'/></svg>\n");
    ok &= writeBytes(dir.filePath("cut-gif-in-data.gif"),
                     QByteArray::fromHex("47494638396104000300f10000ff00000000ff00ff00002c0000"
                                         "0000040003000002040c1a"));
    // Uncompressed 24-bit, 2 x 1, rows from the top, with the 2.0 footer Qt requires.
    ok &= writeBytes(dir.filePath("seed-2x1.tga"),
                     QByteArray::fromHex("000002000000000000000000020001001820"
                                         "0000ff00ff00"
                                         "0000000000000000") +
                         QByteArray("TRUEVISION-XFILE.\0", 18));
    return ok ? 0 : 1;
}
