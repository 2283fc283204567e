#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "frontend/figures/figures_table.h"

namespace wavebench {

// The window speaks Russian, its source language, unless English is installed: the window's
// own words come through Qt Linguist (translations/wavebench_en.ts; wavebench_ru.ts holds
// the Russian plurals), the layer's (figures, coefficient places) in the language the layer
// is asked for.
Language windowLanguage();
// Installs the language's translations for the whole application (for Russian also Qt's
// own, qtbase_ru, when installed and needed) in place of the other's; every widget is sent a
// LanguageChange event. Returns false when the window's translation could not be loaded.
bool setWindowLanguage(Language language);
// Qt's own words (a file dialog's, a field's context menu) are loaded only from the first
// time they are needed: before a dialog opens, and of themselves before the first context
// menu.
void needQtWords();

// A caption of the layout table in the window's language.
QString layoutCaption(std::string_view caption);

}  // namespace wavebench
