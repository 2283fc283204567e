#include <QApplication>

#include "workbench/form1.h"

int main(int argc, char** argv) {
    // Whole-number scale factors only: at a fractional factor a nearest-neighbour pane
    // would draw its pixels in two widths.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    // The name of the installed desktop entry (without .desktop): the desktop matches the
    // running window to its menu entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(WAVEBENCH_APP_ID));
    wavebench::Form1 window;
    window.show();
    return app.exec();
}
