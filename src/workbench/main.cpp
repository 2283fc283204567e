#include <QApplication>
#include <QSettings>
#include <cstring>
#include <iostream>

#include "wavebench_version.h"
#include "workbench/form1.h"
#include "workbench/window_options.h"

int main(int argc, char** argv) {
    // Answered before the application object, so it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "wavebench " << wavebench::kWavebenchVersion << '\n';
            return 0;
        }
    }
    // Whole-number scale factors only: at a fractional factor a nearest-neighbour pane
    // would draw its pixels in two widths. (--scale 1.5 asks for that knowingly.)
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    // The name of the installed desktop entry (without .desktop): the desktop matches the
    // running window to its menu entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral(WAVEBENCH_APP_ID));

    const wavebench::ParsedWindowOptions parsed =
        wavebench::parseWindowOptions(QApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        std::cerr << parsed.error.toStdString() << '\n';
        return 2;
    }
    // The context menu's choices, kept in the user's settings (~/.config/wavebench).
    QSettings remembered(QStringLiteral("wavebench"), QStringLiteral("wavebench"));
    // The system's language counts only until the menu has chosen one.
    const bool languageChosen = remembered.contains(QStringLiteral("language"));
    wavebench::Form1 window(nullptr, &remembered);
    const wavebench::WindowOptions& options = parsed.options;
    if (options.language) {
        window.setLanguage(*options.language);
    } else if (!languageChosen) {
        window.setLanguage(wavebench::systemLanguage());
    }
    if (options.live) window.setLive(*options.live);
    if (options.scale) window.setScale(*options.scale);
    if (options.scaleToFit) window.setScaleToFit();
    window.show();
    return app.exec();
}
