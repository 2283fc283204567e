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

    // Shows the pane until the next call. The view keeps no copy: it draws the pane's words
    // at each paint, so the pane must outlive the view or be replaced by the next call (the
    // window's panes and its coefficient views' drawings do), and a change to its words
    // shows at the next paint.
    void showPane(const Pane& pane);

    // What the drawable area shows, one image pixel per pane pixel, made when asked.
    QImage image() const;
    // Its size in pixels.
    QSize imageSize() const;

    // The pixel the arrow keys mark for the inspector, shown by ticks on the border (the
    // drawable area stays as it is); none until an arrow key is pressed on the pane.
    const std::optional<QPoint>& markedPixel() const { return marked_; }
    void setMarkedPixel(std::optional<QPoint> pixel);
    // Where the first arrow key marks: the pixel last pointed at (the centre until then).
    void setArrowStart(QPoint pixel) { arrowStart_ = pixel; }

  signals:
    // An arrow key moved the mark (or Escape took it away).
    void markMoved();
    // A pane was given to show (showPane): a watcher tells by it which views a command
    // showed again.
    void paneShown();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Fills `image` with what the drawable area shows.
    void draw(QImage& image) const;

    const Pane* pane_ = nullptr;  // none: the empty pane's background
    std::optional<QPoint> marked_;
    std::optional<QPoint> arrowStart_;
};

}  // namespace wavebench
