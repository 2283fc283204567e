#include "workbench/pane_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

#include "colour/display.h"
#include "frontend/layout/form1_layout.h"
#include "pictures/image_bridge.h"

namespace wavebench {

namespace {

// The sunken panel the style draws around a QFrame::Panel, as rectangles: each ring from the
// outside in is dark along the top and the left and light along the bottom and the right,
// the two meeting on the diagonal of the top-right and bottom-left corners. The style draws
// it as lines with a pen, which cost more than the whole fill of an empty pane, eleven
// times over in the first frame.
void drawSunkenPanel(QPainter& painter, const QRect& r, int lineWidth, const QColor& dark,
                     const QColor& light) {
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    for (int i = 0; i < lineWidth; ++i) {
        const int bottom = y + h - 1 - i;
        painter.fillRect(x, y + i, w - 1 - i, 1, dark);
        painter.fillRect(x + w - 1 - i, y + i, i + 1, 1, light);
        painter.fillRect(x, bottom, i, 1, dark);
        painter.fillRect(x + i, bottom, w - i, 1, light);
    }
    const int sides = h - 2 * lineWidth;
    painter.fillRect(x, y + lineWidth, lineWidth, sides, dark);
    painter.fillRect(x + w - lineWidth, y + lineWidth, lineWidth, sides, light);
}

}  // namespace

PaneView::PaneView(QWidget* parent) : QFrame(parent) {
    // A plain panel, not a styled one, so the border is exactly kPaneBorder on every
    // desktop theme and the drawable area stays 128 x 128.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kPaneBorder);
    setFocusPolicy(Qt::StrongFocus);
}

void PaneView::showPane(const Pane& pane) {
    pane_ = &pane;
    update();
    emit paneShown();
}

QSize PaneView::imageSize() const {
    return pane_ != nullptr ? QSize(pane_->width(), pane_->height())
                            : QSize(Pane::kSide, Pane::kSide);
}

// An empty pane shows only the background, as imageFromPane draws an empty pane.
void PaneView::draw(QImage& image) const {
    if (image.size() != imageSize()) image = QImage(imageSize(), QImage::Format_RGB32);
    if (pane_ == nullptr) {
        image.fill(0xFF000000u | displayRgb(kBackgroundWord));
        return;
    }
    drawPaneInto(*pane_, image);
}

QImage PaneView::image() const {
    QImage image;
    draw(image);
    return image;
}

void PaneView::setMarkedPixel(std::optional<QPoint> pixel) {
    marked_ = pixel;
    update();
}

void PaneView::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QPoint step;
    switch (event->key()) {
        case Qt::Key_Left:
            step = {-1, 0};
            break;
        case Qt::Key_Right:
            step = {1, 0};
            break;
        case Qt::Key_Up:
            step = {0, -1};
            break;
        case Qt::Key_Down:
            step = {0, 1};
            break;
        case Qt::Key_Escape:
            if (!marked_ || !plain) break;
            setMarkedPixel(std::nullopt);
            emit markMoved();
            return;
        default:
            break;
    }
    if (step.isNull() || !plain) {
        QFrame::keyPressEvent(event);
        return;
    }
    // The first arrow marks the pixel last pointed at (the centre before any), later ones
    // move the mark, held inside the pane.
    const QSize size = imageSize();
    QPoint pixel = marked_ ? *marked_ + step
                           : arrowStart_.value_or(QPoint(size.width() / 2, size.height() / 2));
    pixel.setX(std::clamp(pixel.x(), 0, size.width() - 1));
    pixel.setY(std::clamp(pixel.y(), 0, size.height() - 1));
    setMarkedPixel(pixel);
    emit markMoved();
}

void PaneView::paintEvent(QPaintEvent* event) {
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    // At a device pixel ratio other than 1 the style rounds the rings to device pixels
    // itself; there it draws them as before.
    const bool ownBorder = devicePixelRatio() == 1.0 && frame.rect.width() > 2 * lineWidth() &&
                           frame.rect.height() > 2 * lineWidth();
    if (!ownBorder) QFrame::paintEvent(event);
    QPainter painter(this);
    if (ownBorder) {
        drawSunkenPanel(painter, frame.rect, lineWidth(), frame.palette.dark().color(),
                        frame.palette.light().color());
    }
    // Without smooth transformation a scaled-up drawing is nearest-neighbour, so on a
    // high-density display every pane pixel stays a crisp square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (pane_ == nullptr) {
        // The background alone, filled straight: no image to fill and copy for the eleven
        // empty panes of the first frame (or of a cleared workbench).
        painter.fillRect(contentsRect(), QColor::fromRgb(displayRgb(kBackgroundWord)));
    } else {
        // Drawn into one image all the views share, at each paint: eleven images of their
        // own kept 0.7 MiB beside the panes they copied, and converting a pane here costs
        // what converting it when shown did.
        static QImage shared;
        draw(shared);
        painter.drawImage(contentsRect(), shared);
    }

    // As the style marks the focus of the other controls: only once a key has moved the
    // focus in this window (State_KeyboardFocusChange), so the focus that Picture1 gets at
    // start-up shows no mark.
    QStyleOption option;
    option.initFrom(this);
    const QStyle::State focusedByKeyboard =
        QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    if ((option.state & focusedByKeyboard) == focusedByKeyboard) {
        painter.setPen(palette().color(QPalette::Highlight));
        // Two one-pixel rings over the border, the outer edge of the widget inwards.
        for (int ring = 0; ring < kPaneBorder; ++ring) {
            painter.drawRect(rect().adjusted(ring, ring, -1 - ring, -1 - ring));
        }
    }
    if (marked_) {
        // Ticks on the four sides of the border, in line with the marked pixel's column and
        // row, so the pixel itself and its neighbours stay visible.
        const QRect area = contentsRect();
        const QSize size = imageSize();
        const int x0 = area.left() + marked_->x() * area.width() / size.width();
        const int x1 = area.left() + (marked_->x() + 1) * area.width() / size.width();
        const int y0 = area.top() + marked_->y() * area.height() / size.height();
        const int y1 = area.top() + (marked_->y() + 1) * area.height() / size.height();
        const int side = std::max(1, frameWidth());
        const QColor tick = palette().color(QPalette::Highlight);
        painter.fillRect(x0, 0, x1 - x0, side, tick);
        painter.fillRect(x0, height() - side, x1 - x0, side, tick);
        painter.fillRect(0, y0, side, y1 - y0, tick);
        painter.fillRect(width() - side, y0, side, y1 - y0, tick);
    }
}

}  // namespace wavebench
