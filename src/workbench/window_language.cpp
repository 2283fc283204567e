/*
 * Keeps the window's language in one file-wide variable, Russian at the start, and switches the
 * application by installing or removing a single English translator that lives until the program
 * ends.
 */
#include "workbench/window_language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace wavebench {

namespace {

Language current = Language::Russian;

QTranslator& english() {
    static QTranslator translator;
    return translator;
}

}  // namespace

Language windowLanguage() {
    return current;
}

// The translation is loaded at the first switch to English and kept for later ones. A failed load
// returns before anything is installed or recorded, so the old language stays.
bool setWindowLanguage(Language language) {
    if (language == current) return true;
    if (language == Language::English) {
        if (english().isEmpty() && !english().load(QStringLiteral(":/i18n/wavebench_en.qm"))) {
            return false;
        }
        QCoreApplication::installTranslator(&english());
    } else {
        QCoreApplication::removeTranslator(&english());
    }
    current = language;
    return true;
}

QString layoutCaption(std::string_view caption) {
    const std::string source(caption);
    return QCoreApplication::translate("Form1", source.c_str());
}

}  // namespace wavebench
