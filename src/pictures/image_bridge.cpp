#include "pictures/image_bridge.h"

#include "colour/display.h"
#include "colour/display_row.h"

namespace wavebench {

namespace {

// Straight-alpha "over" onto the background level, rounded to the nearest level.
int overBackground(int level, int alpha, int background) {
    return (level * alpha + background * (255 - alpha) + 127) / 255;
}

}  // namespace

Picture pictureFromImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int backgroundRed = kBackgroundWord & 0xFF;
    const int backgroundGreen = (kBackgroundWord >> 8) & 0xFF;
    const int backgroundBlue = (kBackgroundWord >> 16) & 0xFF;

    Picture picture;
    picture.width = argb.width();
    picture.height = argb.height();
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const QRgb p = row[x];
            const int alpha = qAlpha(p);
            picture.pixels.push_back(colourWord(overBackground(qRed(p), alpha, backgroundRed),
                                                overBackground(qGreen(p), alpha, backgroundGreen),
                                                overBackground(qBlue(p), alpha, backgroundBlue)));
        }
    }
    return picture;
}

QImage imageFromPane(const Pane& pane) {
    QImage image(pane.width(), pane.height(), QImage::Format_RGB32);
    for (int y = 0; y < pane.height(); ++y) {
        displayRow(pane.row(y).data(), reinterpret_cast<QRgb*>(image.scanLine(y)),
                   static_cast<std::size_t>(pane.width()));
    }
    return image;
}

}  // namespace wavebench
