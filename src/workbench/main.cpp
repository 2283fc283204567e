#include <QApplication>

#include "workbench/form1.h"

int main(int argc, char** argv) {
    // Whole-number scale factors only: at a fractional factor a nearest-neighbour pane
    // would draw its pixels in two widths.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    wavebench::Form1 window;
    window.show();
    return app.exec();
}
