#pragma once

#include <QString>
#include <string_view>

#include "frontend/figures/figures_table.h"

namespace wavebench {

// The window speaks Russian, its source language, unless English is installed: the window's
// own words come through Qt Linguist (translations/wavebench_en.ts), the layer's (figures,
// coefficient places) in the language the layer is asked for.
Language windowLanguage();
// Installs or removes the English translation for the whole application; every widget is
// sent a LanguageChange event. Returns false when the translation could not be loaded.
bool setWindowLanguage(Language language);

// A caption of the layout table in the window's language.
QString layoutCaption(std::string_view caption);

}  // namespace wavebench
