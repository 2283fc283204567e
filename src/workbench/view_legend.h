#pragma once

#include <QWidget>
#include <vector>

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
    // A line of its own above the views' lines (live mode's), or none when empty.
    void setFirstLine(const QString& line);
    // The legend's words, line by line, as painted: the first line if any, then the views'
    // lines while needed.
    QStringList lines() const;
    void setScale(double scale);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Entry {
        enum Kind { Plain, Ramp, Greys } kind;
        QString words;
    };
    std::vector<Entry> entries() const;

    const CoefficientViews& views_;
    double scale_ = 1.0;
    QString firstLine_;
};

}  // namespace wavebench
