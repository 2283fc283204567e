// Prints the window's layout table as JSON, for the page generator: the page is laid out
// from the very table the window is built from, read by the compiler rather than by a
// pattern that a reformatted row could slip past. The buttons' commands, the coefficient
// views' captions and the settings fields' channels come along, so the page's script keeps
// no table of its own.

#include <cstdio>
#include <string>

#include "frontend/files/json_text.h"
#include "frontend/layout/form1_layout.h"
#include "frontend/layout/view_captions.h"

namespace {

using namespace wavebench;

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Pane:
            return "Pane";
        case ControlKind::Field:
            return "Field";
        case ControlKind::Button:
            return "Button";
        case ControlKind::FileList:
            return "FileList";
        case ControlKind::Label:
            return "Label";
    }
    return "";
}

// A button's command as the twin's step names it: load, split, ycbcr, transform, restore,
// clear; with whether it reads the settings fields.
std::string commandJson(const ButtonCommand& runs) {
    if (std::holds_alternative<LoadChosenFile>(runs)) {
        return ", \"command\": \"load\", \"readsSettings\": false";
    }
    if (const Command* command = std::get_if<Command>(&runs)) {
        return ", \"command\": " + jsonString(commandName(*command)) +
               ", \"readsSettings\": " + (readsSettings(*command) ? "true" : "false");
    }
    return "";
}

}  // namespace

int main() {
    std::string json = "{\"caption\": " + jsonString(kForm1Caption) +
                       ", \"width\": " + std::to_string(kForm1Width) +
                       ", \"height\": " + std::to_string(kForm1Height) +
                       ", \"paneOuter\": " + std::to_string(kPaneOuter) +
                       ", \"paneBorder\": " + std::to_string(kPaneBorder) +
                       ", \"loadCaptionPrefix\": " + jsonString(kLoadCaptionPrefix) +
                       ",\n \"focusOrder\": [";
    for (std::size_t i = 0; i < kForm1FocusOrder.size(); ++i) {
        json += (i ? ", " : "") + jsonString(kForm1FocusOrder[i]);
    }
    json += "],\n \"viewCaptions\": [";
    for (std::size_t i = 0; i < kCoefficientViewCaptions.size(); ++i) {
        json += (i ? ", " : "") + jsonString(kCoefficientViewCaptions[i]);
    }
    // Which channel and which of its two settings each field is, so the page groups and
    // names the fields without knowing their names' spelling.
    json += "],\n \"settingsFields\": [";
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        const FieldRef& ref = kSettingsFields[i];
        json += std::string(i ? ",\n  " : "\n  ") + "{\"name\": " + jsonString(fieldName(ref)) +
                ", \"channel\": " + jsonString(channelName(ref.channel)) + ", \"setting\": \"" +
                (ref.field == SettingsField::Threshold ? "threshold" : "levelCount") + "\"}";
    }
    json += "\n],\n \"controls\": [";
    for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
        const ControlSpec& c = kForm1Controls[i];
        json += std::string(i ? ",\n  " : "\n  ") + "{\"kind\": \"" + kindName(c.kind) +
                "\", \"name\": " + jsonString(c.name) + ", \"x\": " + std::to_string(c.x) +
                ", \"y\": " + std::to_string(c.y) + ", \"width\": " + std::to_string(c.width) +
                ", \"height\": " + std::to_string(c.height) + ", \"text\": " + jsonString(c.text) +
                commandJson(c.runs) + "}";
    }
    json += "\n]}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
