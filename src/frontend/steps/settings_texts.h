#pragma once

#include <span>
#include <string>
#include <string_view>

#include "codec/channel_settings.h"

namespace wavebench {

// The settings' starting texts as help texts, docstrings and man pages word them, read
// from the core's channel table so that none of them states a default of its own.

// The six fields' names, in window order, separated by commas: "PogrCr, CountCr, PogrY,
// CountY, PogrCb, CountCb".
std::string settingsFieldNames();

// The fields' starting texts as FIELD=TEXT steps separated by blanks:
// "PogrCr=10 CountCr=4 PogrY=5 CountY=5 PogrCb=10 CountCb=4".
std::string defaultFieldSteps(std::span<const FieldRef> fields = kSettingsFields);

// One kind of field's starting texts, Cr, Y and Cb in turn, joined by `separator` and the
// last two by `lastSeparator`: (LevelCount, ",") gives "4,5,4", (Threshold, ", ", " and ")
// "10, 5 and 10".
std::string defaultTexts(SettingsField field, std::string_view separator,
                         std::string_view lastSeparator);
inline std::string defaultTexts(SettingsField field, std::string_view separator) {
    return defaultTexts(field, separator, separator);
}

}  // namespace wavebench
