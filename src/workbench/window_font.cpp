#include "workbench/window_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>

namespace wavebench {

// Why the resolved family: a desktop without a font of its own names a generic family
// ("Sans Serif"), which the toolkit looks up through fontconfig's sorted fallbacks again for
// every script it meets: the Cyrillic captions cost a second lookup, 0.6 ms before the first
// frame. The resolved family is the one those lookups pick, so the window draws the same; it
// is kept only when it has Cyrillic, as a sorted lookup for the Cyrillic captions would
// otherwise have found another.
QFont windowFont(QFont desktop) {
    desktop.setPixelSize(kWindowFontPixelSize);
    desktop.setStretch(kWindowFontStretch);
    const QString family = QFontInfo(desktop).family();
    if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic)) {
        desktop.setFamilies({family});
    }
    return desktop;
}

}  // namespace wavebench
