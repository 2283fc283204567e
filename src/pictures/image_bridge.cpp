#include "pictures/image_bridge.h"

#include "colour/alpha_over.h"
#include "colour/display.h"
#include "colour/display_row.h"

namespace wavebench {

Picture pictureFromImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture;
    // The sizes in locals: the stores through `out` could otherwise change them, as far as
    // the compiler knows, and it would read them again for every pixel.
    const int width = picture.width = argb.width();
    const int height = picture.height = argb.height();
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    ColourWord* out = picture.pixels.data();
    for (int y = 0; y < height; ++y, out += width) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x];
            // Over the background an opaque pixel is its own colour, exactly.
            out[x] = qAlpha(p) == 255 ? colourWord(qRed(p), qGreen(p), qBlue(p))
                                      : overBackgroundWord(qRed(p), qGreen(p), qBlue(p), qAlpha(p));
        }
    }
    return picture;
}

QImage imageFromPane(const Pane& pane) {
    QImage image(pane.width(), pane.height(), QImage::Format_RGB32);
    drawPaneInto(pane, image);
    return image;
}

// The pane sets the loop bounds, so a smaller image would be written past its end.
void drawPaneInto(const Pane& pane, QImage& image) {
    for (int y = 0; y < pane.height(); ++y) {
        displayRow(pane.row(y).data(), reinterpret_cast<QRgb*>(image.scanLine(y)),
                   static_cast<std::size_t>(pane.width()));
    }
}

}  // namespace wavebench
