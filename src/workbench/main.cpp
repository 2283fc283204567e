#include <QApplication>
#include <cstring>
#include <iostream>

#include "wavebench_version.h"
#include "workbench/form1.h"

int main(int argc, char** argv) {
    // Answered before the application object, so it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "wavebench " << wavebench::kWavebenchVersion << '\n';
            return 0;
        }
    }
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
