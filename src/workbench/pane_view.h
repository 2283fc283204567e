#pragma once

#include <QFrame>
#include <QImage>

#include "colour/pane.h"

namespace wavebench {

// A picture pane on screen: a 2-pixel sunken border around a 128 x 128 drawable area
// that shows a core pane pixel for pixel. It takes the keyboard focus like the other
// controls but handles no input. Once the keyboard has moved the focus, a focused pane's
// border is drawn in the highlight colour; the drawable area never is.
class PaneView : public QFrame {
    Q_OBJECT
  public:
    explicit PaneView(QWidget* parent = nullptr);

    void showPane(const Pane& pane);

    // What the drawable area shows, one image pixel per pane pixel.
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};

}  // namespace wavebench
