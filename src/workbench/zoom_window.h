#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

#include "codec/workbench_state.h"
#include "frontend/real_files/coded_files.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace wavebench {

class CoefficientViews;
class PaneView;
class ViewLegend;

// A second window for one pane: the pane as shown, enlarged nearest-neighbour 1..16 times;
// the difference picture |PictureF - Picture1| amplified, with its factor; or, for a
// coefficient pane, the histogram of each subband's values with the threshold marked; or
// PictureF beside Picture1's corner coded as JPEG at the size of our coefficient file (in a
// build with the real files; the layer's jpegBesideCycle finds the quality); or PictureF
// beside the codec lab's rebuild and that JPEG, both at our file's size (labBesideCycle).
// It draws from the workbench and the pane views and follows every command (Form1 calls
// refresh); it computes nothing of its own.
class ZoomWindow : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { Zoom, Difference, Histograms, BesideJpeg, BesideLab };

    // `coefficientViews` give the legend of a coefficient pane shown in another view than
    // the colour words.
    ZoomWindow(const Workbench& bench, const std::array<PaneView*, kPaneCount>& views,
               const CoefficientViews& coefficientViews, QWidget* parent);

    void setPane(PaneId id);
    PaneId pane() const { return id_; }
    void setMode(Mode mode);
    void setZoom(int factor);
    // Draws again from the workbench and the pane's view.
    void refresh();

    // The line under the picture.
    QString captionText() const;

    // The comparison the JPEG mode shows, none in another mode or without a finished cycle.
    const std::optional<wavebench::JpegBeside>& jpegBeside() const { return jpeg_; }
    // The comparison the lab mode shows, none in another mode or without a finished cycle.
    const std::optional<wavebench::LabBeside>& labBeside() const { return lab_; }

    // Words everything again in the window's language.
    void retranslate();
    // Sized and drawn again at the projector scale (popupScale).
    void rescale();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QImage drawHistograms(QString& caption) const;
    QImage drawJpegBeside(QString& caption);
    QImage drawLabBeside(QString& caption);

    const Workbench& bench_;
    std::array<PaneView*, kPaneCount> views_;
    PaneId id_ = PaneId::Picture1;
    QComboBox* mode_ = nullptr;
    QSpinBox* zoom_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* caption_ = nullptr;
    ViewLegend* legend_ = nullptr;
    std::optional<wavebench::JpegBeside> jpeg_;
    std::optional<wavebench::LabBeside> lab_;
};

}  // namespace wavebench
