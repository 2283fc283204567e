#include "workbench/pane_view.h"

#include <QPainter>

#include "colour/display.h"
#include "workbench/form1_layout.h"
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
}

}  // namespace wavebench
