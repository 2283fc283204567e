#include "workbench/window_language.h"

#include <QCoreApplication>
#include <QEvent>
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
    bool qtLoaded = false;
};

Translators& translators(Language language) {
    static std::array<Translators, 2> both;
    return both[language == Language::English ? 1 : 0];
}

// Qt's own words are needed only once a dialog or a context menu of Qt's opens: loaded then,
// since looking up every caption in Qt's 200 KiB of Russian as well kept some 0.15 MiB of
// it resident in a window that never opens one.
bool qtWordsNeeded = false;

void installQtWords(Language language) {
    if (language == Language::English) return;  // Qt speaks English of itself
    Translators& t = translators(language);
    // From Debian's qt6-translations-l10n; without it the dialogs stay in English.
    if (!t.qtLoaded) {
        t.qtLoaded = true;
        (void)t.qt.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (!t.qt.isEmpty()) QCoreApplication::installTranslator(&t.qt);
}

// Waits for the first context menu anywhere (a field's, the zoom factor's), which Qt words
// itself, and loads Qt's words before it is made; then takes itself away.
class ContextMenuWatch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu) {
            needQtWords();
            QCoreApplication::instance()->removeEventFilter(this);
        }
        return QObject::eventFilter(watched, event);
    }
};

bool load(Language language) {
    Translators& t = translators(language);
    if (t.loaded) return true;
    if (!t.window.load(language == Language::English ? QStringLiteral(":/i18n/wavebench_en.qm")
                                                     : QStringLiteral(":/i18n/wavebench_ru.qm"))) {
        return false;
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
    if (qtWordsNeeded) {
        installQtWords(language);
    } else if (!installed && QCoreApplication::instance() != nullptr) {
        static ContextMenuWatch watch;
        QCoreApplication::instance()->installEventFilter(&watch);
    }
    QCoreApplication::installTranslator(&t.window);
    installed = language;
    return true;
}

void needQtWords() {
    if (qtWordsNeeded) return;
    qtWordsNeeded = true;
    if (installed) installQtWords(*installed);
}

QString layoutCaption(std::string_view caption) {
    const std::string source(caption);
    return QCoreApplication::translate("Form1", source.c_str());
}

}  // namespace wavebench
