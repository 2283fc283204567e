#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>

#include "codec/commands.h"
#include "codec/workbench_state.h"
#include "workbench/window_workbench.h"

namespace wavebench {

class PaneView;

// The pane inspector: resting the pointer on a pane shows, in the toolkit's tooltip, the
// pixel under it (or the one the arrow keys marked) (its word, levels and, on a coefficient pane,
// the plane's value and where it sits in the layout) with its neighbourhood magnified; on PictureF
// after a restore also the cycle's loss figures. The tooltip follows the pointer while it moves
// over the pane; a still pointer costs nothing (no timer). Every number comes from the workbench or
// a core function.
class PaneInspector : public QObject {
    Q_OBJECT
  public:
    // The views are the window's panes by PaneId; the coefficient planes' layout and
    // thresholds are the last transform's record in the workbench.
    PaneInspector(const WindowWorkbench& bench, const std::array<PaneView*, kPaneCount>& views,
                  QObject* parent);

    // After a command ran (or a picture was loaded): the figures are worked out again when
    // next shown. They are shown after a restore, until a load, a transform or a clearing.
    void commandRan(Command command);
    void pictureLoaded();
    // The figures are worded again in the window's new language when next shown.
    void languageChanged() { figures_.reset(); }

    // The tooltip's rich text for pixel (x, y) of a pane.
    QString text(PaneId id, int x, int y);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::optional<PaneId> paneOf(const QObject* watched) const;
    // The pane pixel under a point of the view, or nothing outside the drawable area.
    std::optional<QPoint> pixelAt(const PaneView* view, QPoint pos) const;
    void show(PaneId id, QPoint pixel, QPoint globalPos);
    void placeBeside(const PaneView* view, QPoint globalPos);
    void markMoved(PaneView* view);
    void hide();
    void moved(PaneId id, QPoint pixel, QPoint globalPos);
    void showPending();
    const QString& figuresHtml();

    const WindowWorkbench& bench_;
    std::array<PaneView*, kPaneCount> views_;
    bool restored_ = false;
    std::optional<QString> figures_;
    // The pixel the tooltip describes, or is about to: a move within it changes nothing.
    std::optional<PaneId> tipPane_;
    QPoint tipPixel_;
    // Laying out a new tooltip takes most of a millisecond, so it is renewed at most once
    // a frame: a move sooner after the last one waits for the frame's end, and only the
    // last such move is shown. The timer runs only then; a still pointer starts nothing.
    static constexpr qint64 kRefreshMs = 16;
    QElapsedTimer sinceShown_;
    QTimer refresh_;
    std::optional<QPoint> pendingPos_;
};

// The 9 x 9 neighbourhood of (x, y) in a one-pixel margin whose four black marks point at
// the centre pixel; positions outside the image, and the rest of the margin, in the
// tooltip's background colour.
// The tooltip shows it kMagnification times enlarged, pixel for pixel.
inline constexpr int kNeighbourhood = 9;
inline constexpr int kMagnification = 8;
QImage magnifiedNeighbourhood(const QImage& shown, int x, int y);

}  // namespace wavebench
