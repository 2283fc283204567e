// Prints the window's layout table as JSON, for the page generator: the page is laid out
// from the very table the window is built from, read by the compiler rather than by a
// pattern that a reformatted row could slip past. The buttons' commands and the coefficient
// views' captions come along, so the page's script keeps no table of its own.

#include <cstdio>
#include <string>
#include <string_view>

#include "frontend/layout/form1_layout.h"
#include "frontend/layout/view_captions.h"

namespace {

using namespace wavebench;

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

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
        return ", \"command\": " + quoted(commandName(*command)) +
               ", \"readsSettings\": " + (readsSettings(*command) ? "true" : "false");
    }
    return "";
}

}  // namespace

int main() {
    std::string json =
        "{\"caption\": " + quoted(kForm1Caption) + ", \"width\": " + std::to_string(kForm1Width) +
        ", \"height\": " + std::to_string(kForm1Height) +
        ", \"paneOuter\": " + std::to_string(kPaneOuter) +
        ", \"paneBorder\": " + std::to_string(kPaneBorder) +
        ", \"loadCaptionPrefix\": " + quoted(kLoadCaptionPrefix) + ",\n \"focusOrder\": [";
    for (std::size_t i = 0; i < kForm1FocusOrder.size(); ++i) {
        json += (i ? ", " : "") + quoted(kForm1FocusOrder[i]);
    }
    json += "],\n \"viewCaptions\": [";
    for (std::size_t i = 0; i < kCoefficientViewCaptions.size(); ++i) {
        json += (i ? ", " : "") + quoted(kCoefficientViewCaptions[i]);
    }
    json += "],\n \"controls\": [";
    for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
        const ControlSpec& c = kForm1Controls[i];
        json += std::string(i ? ",\n  " : "\n  ") + "{\"kind\": \"" + kindName(c.kind) +
                "\", \"name\": " + quoted(c.name) + ", \"x\": " + std::to_string(c.x) +
                ", \"y\": " + std::to_string(c.y) + ", \"width\": " + std::to_string(c.width) +
                ", \"height\": " + std::to_string(c.height) + ", \"text\": " + quoted(c.text) +
                commandJson(c.runs) + "}";
    }
    json += "\n]}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
