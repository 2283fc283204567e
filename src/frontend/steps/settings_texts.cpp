/*
 * Builds lists of field names and starting texts by walking the core's channel table, so a change
 * there carries through to the wording.
 */
#include "frontend/steps/settings_texts.h"

namespace wavebench {

std::string settingsFieldNames() {
    std::string names;
    for (const FieldRef& ref : kSettingsFields) {
        // The separator goes in before every name but the first, so none trails and an empty list
        // gives an empty text.
        if (!names.empty()) names += ", ";
        names += fieldName(ref);
    }
    return names;
}

std::string defaultFieldSteps(std::span<const FieldRef> fields) {
    std::string steps;
    for (const FieldRef& ref : fields) {
        if (!steps.empty()) steps += ' ';
        steps += std::string(fieldName(ref)) + "=" + std::string(fieldDefault(ref));
    }
    return steps;
}

std::string defaultTexts(SettingsField field, std::string_view separator,
                         std::string_view lastSeparator) {
    std::string texts;
    for (std::size_t i = 0; i < kChannels.size(); ++i) {
        // With three channels, i = 1 takes separator and i = 2 takes lastSeparator; the first text
        // gets neither.
        if (i > 0) texts += i + 1 == kChannels.size() ? lastSeparator : separator;
        texts += fieldDefault({kChannels[i], field});
    }
    return texts;
}

}  // namespace wavebench
