#include "workbench/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <array>

namespace wavebench {

namespace {

std::optional<Language> installed;

// The window's own words in one language, and Qt's (the file dialog's and message boxes'
// buttons). Russian is the window's source language: its file holds only the plurals.
struct Translators {
    QTranslator window;
    QTranslator qt;
    bool loaded = false;
};

Translators& translators(Language language) {
    static std::array<Translators, 2> both;
    return both[language == Language::English ? 1 : 0];
}

bool load(Language language) {
    Translators& t = translators(language);
    if (t.loaded) return true;
    const bool english = language == Language::English;
    if (!t.window.load(english ? QStringLiteral(":/i18n/wavebench_en.qm")
                               : QStringLiteral(":/i18n/wavebench_ru.qm"))) {
        return false;
    }
    // Qt speaks English of itself; its Russian comes with Debian's qt6-translations-l10n,
    // and without it the dialogs stay in English while the window's words are Russian.
    if (!english) {
        (void)t.qt.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    t.loaded = true;
    return true;
}

}  // namespace

Language windowLanguage() {
    return installed.value_or(Language::Russian);
}

bool setWindowLanguage(Language language) {
    if (installed == language) return true;
    if (!load(language)) return false;
    if (installed) {
        Translators& old = translators(*installed);
        QCoreApplication::removeTranslator(&old.window);
        QCoreApplication::removeTranslator(&old.qt);
    }
    Translators& t = translators(language);
    if (!t.qt.isEmpty()) QCoreApplication::installTranslator(&t.qt);
    QCoreApplication::installTranslator(&t.window);
    installed = language;
    return true;
}

QString layoutCaption(std::string_view caption) {
    const std::string source(caption);
    return QCoreApplication::translate("Form1", source.c_str());
}

}  // namespace wavebench
