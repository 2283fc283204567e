#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "codec/workbench_state.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace wavebench {

class PaneView;

// A second window for one pane: the pane as shown, enlarged nearest-neighbour 1..16 times;
// the difference picture |PictureF - Picture1| amplified, with its factor; or, for a
// coefficient pane, the histogram of each subband's values with the threshold marked.
// It draws from the workbench and the pane views and follows every command (Form1 calls
// refresh); it computes nothing of its own.
class ZoomWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Zoom, Difference, Histograms };

    ZoomWindow(const Workbench& bench, const std::array<PaneView*, kPaneCount>& views,
               QWidget* parent);

    void setPane(PaneId id);
    PaneId pane() const { return id_; }
    void setMode(Mode mode);
    void setZoom(int factor);
    // Draws again from the workbench and the pane's view.
    void refresh();

    // What the window shows, and the line under it.
    const QImage& shownImage() const { return shown_; }
    QString captionText() const;

    // Words everything again in the window's language.
    void retranslate();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QImage drawHistograms(QString& caption) const;

    const Workbench& bench_;
    std::array<PaneView*, kPaneCount> views_;
    PaneId id_ = PaneId::Picture1;
    QComboBox* mode_ = nullptr;
    QSpinBox* zoom_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* caption_ = nullptr;
    QImage shown_;
};

}  // namespace wavebench
