#include "plots/sweep_drawing.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>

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

std::string sha256Of(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result().toHex().toStdString();
}

}  // namespace

SweepOutputTools sweepOutputTools() {
    return {[](const std::vector<PlotRow>& rows, SweepPlot plot, FigureSet set) {
                return pngBytes(drawLossPlot(rows, plot, set));
            },
            sha256Of};
}

PlotApplication::PlotApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_.emplace(argc, argv);
}

}  // namespace wavebench
