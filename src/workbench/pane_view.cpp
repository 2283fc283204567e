#include "workbench/pane_view.h"

#include <QPainter>
#include <QStyleOption>

#include "colour/display.h"
#include "frontend/form1_layout.h"
#include "pictures/image_bridge.h"

namespace wavebench {

PaneView::PaneView(QWidget* parent) : QFrame(parent) {
    // A plain panel, not a styled one, so the border is exactly kPaneBorder on every
    // desktop theme and the drawable area stays 128 x 128.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kPaneBorder);
    setFocusPolicy(Qt::StrongFocus);
    // An empty pane shows only the background; filled directly rather than converted
    // from a pane, since the window makes eleven of these before its first frame.
    image_ = QImage(Pane::kSide, Pane::kSide, QImage::Format_RGB32);
    image_.fill(0xFF000000u | displayRgb(kBackgroundWord));
}

void PaneView::showPane(const Pane& pane) {
    image_ = imageFromPane(pane);
    update();
}

void PaneView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Without smooth transformation a scaled-up drawing is nearest-neighbour, so on a
    // high-density display every pane pixel stays a crisp square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(contentsRect(), image_);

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
}

}  // namespace wavebench
