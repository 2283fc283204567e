#pragma once

#include <QFrame>
#include <QImage>
#include <optional>

#include "colour/pane.h"

namespace wavebench {

// A picture pane on screen: a 2-pixel sunken border around a 128 x 128 drawable area
// that shows a core pane pixel for pixel. It takes the keyboard focus like the other
// controls; the arrow keys mark a pixel for the inspector. Once the keyboard has moved the focus, a
// focused pane's border is drawn in the highlight colour; the drawable area never is.
class PaneView : public QFrame {
    Q_OBJECT
  public:
    explicit PaneView(QWidget* parent = nullptr);

    void showPane(const Pane& pane);

    // What the drawable area shows, one image pixel per pane pixel.
    const QImage& image() const { return image_; }

    // The pixel the arrow keys mark for the inspector, shown by ticks on the border (the
    // drawable area stays as it is); none until an arrow key is pressed on the pane.
    const std::optional<QPoint>& markedPixel() const { return marked_; }
    void setMarkedPixel(std::optional<QPoint> pixel);

  signals:
    // An arrow key moved the mark (or Escape took it away).
    void markMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static const QImage& emptyPaneImage();

    QImage image_;
    std::optional<QPoint> marked_;
};

}  // namespace wavebench
