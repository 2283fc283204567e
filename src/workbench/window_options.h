#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "frontend/figures/figures_table.h"

namespace wavebench {

// What the window's command line asks for, beyond what the context menu remembers:
//   --live            live mode on
//   --scale N         projector scale: 1, 1.5, 2 or 3, or fit: the largest that fits the screen
//   --lang en|ru      English or Russian
// Each applies to this run and is not remembered; without it the remembered choice holds.
struct WindowOptions {
    std::optional<bool> live;
    std::optional<double> scale;
    bool scaleToFit = false;
    std::optional<Language> language;
};

// Reads the arguments after the program's name; Qt's own (-platform, -style ...) are left
// for QApplication. A bad value gives the message for stderr (in Russian, as the window
// speaks) and no options.
struct ParsedWindowOptions {
    WindowOptions options;
    QString error;
};
ParsedWindowOptions parseWindowOptions(const QStringList& arguments);

// The language of the system's locale: English when it is English, else Russian.
Language systemLanguage();

}  // namespace wavebench
