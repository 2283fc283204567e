#pragma once

#include <QWidget>

namespace wavebench {

class CoefficientViews;

// What the colours of the coefficient panes mean while one of them is drawn in a view other
// than the colour words: the chosen view, the magnitude view's scale (black 0 to white at
// each quadrant's largest |value|) and the kept-and-dropped view's four greys, from the
// levels the core draws them with. Hidden while every pane shows its colour words.
class ViewLegend : public QWidget {
    Q_OBJECT
  public:
    ViewLegend(const CoefficientViews& views, QWidget* parent);

    // Whether any pane shows a view that needs a legend.
    bool needed() const;
    // The legend's words, line by line, as painted.
    QStringList lines() const;
    void setScale(double scale);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const CoefficientViews& views_;
    double scale_ = 1.0;
};

}  // namespace wavebench
