#pragma once

#include <QColor>
#include <QWidget>
#include <optional>
#include <vector>

#include "codec/workbench_state.h"

namespace wavebench {

class CoefficientViews;
enum class CoefficientView;

// What the colours of the coefficient panes mean while one of them is drawn in a view other
// than the colour words: the chosen view, the magnitude view's scale (black 0 to white at
// each quadrant's largest |value|) and the kept-and-dropped view's four greys, from the
// levels the core draws them with, each named by what it means. Hidden while every pane
// shows its colour words. Its words wrap to its width, so it fits below the panes or in a
// column beside them.
class ViewLegend : public QWidget {
    Q_OBJECT
  public:
    ViewLegend(const CoefficientViews& views, QWidget* parent);

    // The side of a swatch at scale 1: large enough to be told apart from the back of a
    // class, on a projector.
    static constexpr int kSwatchSide = 16;

    struct Swatch {
        QColor colour;
        QString words;
    };
    // The kept-and-dropped view's greys and what each means, in the window's language.
    static std::vector<Swatch> keptDroppedSwatches();

    // Whether any pane shows a view that needs a legend.
    bool needed() const;
    // Only the view of this channel's pane (the zoom window's), or of every pane (none).
    void setChannel(std::optional<Channel> channel);
    // A line of its own above the views' lines (live mode's), or none when empty.
    void setFirstLine(const QString& line);
    // The legend's words, line by line, as painted: the first line if any, then the views'
    // lines while needed.
    QStringList lines() const;
    void setScale(double scale);
    // The height its words take at a width, both at scale 1.
    int unscaledHeightFor(int width) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Entry {
        enum Kind { Plain, Ramp, Grey } kind;
        QString words;
        QColor swatch = {};  // a Grey's
    };
    std::vector<Entry> entries() const;
    bool shows(CoefficientView view) const;
    QFont legendFont() const;
    // Where the entries go in a legend `width` wide at scale 1 (the rectangle of each one's
    // words), and the height they take.
    std::vector<QRect> place(int width, int* height) const;

    const CoefficientViews& views_;
    std::optional<Channel> channel_;
    double scale_ = 1.0;
    QString firstLine_;
};

}  // namespace wavebench
