/*
 * Gives the sweep its Qt-backed output steps, a plot encoded to PNG bytes in memory and a file
 * digest, and starts the Qt application the plot needs.
 */
#include "plots/sweep_drawing.h"

#include <QBuffer>
#include <QImage>

#include "pictures/file_digest.h"
#include "plots/loss_plot.h"

namespace wavebench {

namespace {

std::string pngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png.toStdString();
}

}  // namespace

SweepOutputTools sweepOutputTools() {
    return {[](const std::vector<PlotRow>& rows, SweepPlot plot, FigureSet set) {
                return pngBytes(drawLossPlot(rows, plot, set));
            },
            fileSha256};
}

PlotApplication::PlotApplication(int& argc, char** argv) {
    // Qt reads this variable while the application is constructed, so it must be set before the
    // emplace below.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_.emplace(argc, argv);
}

}  // namespace wavebench
