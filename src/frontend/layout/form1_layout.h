#pragma once

#include <array>
#include <string_view>
#include <variant>

#include "codec/channel_settings.h"
#include "codec/commands.h"

namespace wavebench {

// What kind of widget a row of the window's layout table builds.
enum class ControlKind { Pane, Field, Button, FileList, Label };

// What a button runs: loading the file chosen in the list, or one of the core's commands.
// Loading is each front end's own work (the window reads the file, the page has the
// browser decode it), so it is no Command; every other row runs nothing.
struct LoadChosenFile {};
using ButtonCommand = std::variant<std::monostate, LoadChosenFile, Command>;

// One control of Form1: its name (also the widget's objectName), its place and size in
// pixels of the client area, its caption or default text, and for a button what it runs.
struct ControlSpec {
    ControlKind kind;
    std::string_view name;
    int x;
    int y;
    int width;
    int height;
    std::string_view text;
    ButtonCommand runs{};
};

// The commands that read the settings fields: a front end copies the fields' texts into
// the settings first and shows a corrected level count in its field after.
constexpr bool readsSettings(Command command) {
    return command == Command::Transform || command == Command::Restore;
}

inline constexpr int kForm1Width = 720;
inline constexpr int kForm1Height = 510;
inline constexpr std::string_view kForm1Caption = "Form1";

// Panes are 132 x 132 so that a 2-pixel sunken border leaves 128 x 128 to draw on.
inline constexpr int kPaneOuter = 132;
inline constexpr int kPaneBorder = 2;

// A settings field: its name and starting text are the core's channel table, which the
// core's settings start from too.
constexpr ControlSpec fieldControl(Channel channel, SettingsField field, int x, int y, int width,
                                   int height) {
    const FieldRef ref{channel, field};
    return {ControlKind::Field, fieldName(ref), x, y, width, height, fieldDefault(ref)};
}

inline constexpr std::string_view kLoadCaption = "Загрузить файл";
inline constexpr std::string_view kLoadCaptionPrefix = "Загрузить файл ";
inline constexpr std::string_view kFallbackPicturePath = "e:\\razlozh2\\kot.jpg";

// clang-format off
inline constexpr std::array<ControlSpec, 47> kForm1Controls = {{
    // kind                 name          x    y    w    h    text
    {ControlKind::Pane,     "Picture1",     8,  32, 132, 132, ""},
    {ControlKind::Pane,     "PictureR",   176,  32, 132, 132, ""},
    {ControlKind::Pane,     "PictureG",   176, 192, 132, 132, ""},
    {ControlKind::Pane,     "PictureB",   176, 352, 132, 132, ""},
    {ControlKind::Pane,     "PictureCr",  336,  32, 132, 132, ""},
    {ControlKind::Pane,     "PictureY",   336, 192, 132, 132, ""},
    {ControlKind::Pane,     "PictureCb",  336, 352, 132, 132, ""},
    {ControlKind::Pane,     "PictureWCr", 496,  32, 132, 132, ""},
    {ControlKind::Pane,     "PictureWY",  496, 192, 132, 132, ""},
    {ControlKind::Pane,     "PictureWCb", 496, 352, 132, 132, ""},
    {ControlKind::Pane,     "PictureF",     8, 352, 132, 132, ""},

    //           channel      field                      x    y    w    h
    fieldControl(Channel::Cr, SettingsField::Threshold,  648,  48,  41,  19),
    fieldControl(Channel::Cr, SettingsField::LevelCount, 648, 112,  41,  19),
    fieldControl(Channel::Y,  SettingsField::Threshold,  648, 208,  41,  19),
    fieldControl(Channel::Y,  SettingsField::LevelCount, 648, 272,  41,  19),
    fieldControl(Channel::Cb, SettingsField::Threshold,  648, 368,  41,  25),
    fieldControl(Channel::Cb, SettingsField::LevelCount, 648, 432,  41,  25),

    {ControlKind::FileList, "File1",        8, 168, 145,  19, ""},
    //                                                                                   runs
    {ControlKind::Button,   "Command1",     8, 192, 145,  20, kLoadCaption,              LoadChosenFile{}},
    {ControlKind::Button,   "Command2",     8, 219, 145,  20, "Разложить в RGB",         Command::Split},
    {ControlKind::Button,   "Command3",     8, 246, 145,  20, "Разложить в YCbCr",       Command::YCbCr},
    {ControlKind::Button,   "Command6",     8, 273, 145,  20, "Преобразовать в Wavelet", Command::Transform},
    {ControlKind::Button,   "Command5",     8, 300, 145,  20, "Восстановить из Wavelet", Command::Restore},
    {ControlKind::Button,   "Command4",     8, 326, 145,  20, "Очистить все окна",       Command::Clear},

    {ControlKind::Label,    "Label10",     16,   8, 137,  17, "Исходное изображение:"},
    {ControlKind::Label,    "Label11",    184,   8, 137,  17, "Разложение в RGB:"},
    {ControlKind::Label,    "Label12",    344,   8, 137,  17, "Разложение в YCrCb:"},
    {ControlKind::Label,    "Label13",    496,   8, 137,  17, "Wavelet-преобразование:"},
    {ControlKind::Label,    "Label4",     160,  80,  17,  17, "R"},
    {ControlKind::Label,    "Label5",     160, 264,  17,  17, "G"},
    {ControlKind::Label,    "Label6",     160, 416,  17,  17, "B"},
    {ControlKind::Label,    "Label3",     320,  80,  17,  17, "Cr"},
    {ControlKind::Label,    "Label1",     320, 248,  17,  17, "Y"},
    {ControlKind::Label,    "Label2",     320, 416,  17,  17, "Cb"},
    {ControlKind::Label,    "Label7",     480,  80,  17,  17, "Cr"},
    {ControlKind::Label,    "Label9",     480, 248,  17,  17, "Y"},
    {ControlKind::Label,    "Label8",     480, 416,  17,  17, "Cb"},
    {ControlKind::Label,    "Label14",    640,  32,  73,  17, "Погрешность:"},
    {ControlKind::Label,    "Label15",    648,  80,  49,  17, "Кол-во:"},
    {ControlKind::Label,    "Label16",    648,  96,  49,  17, "преобр.:"},
    {ControlKind::Label,    "Label17",    640, 192,  73,  17, "Погрешность:"},
    {ControlKind::Label,    "Label18",    648, 240,  49,  17, "Кол-во:"},
    {ControlKind::Label,    "Label19",    648, 256,  49,  17, "преобр.:"},
    {ControlKind::Label,    "Label20",    640, 352,  73,  17, "Погрешность:"},
    {ControlKind::Label,    "Label21",    648, 400,  49,  17, "Кол-во:"},
    {ControlKind::Label,    "Label22",    648, 416,  49,  17, "преобр.:"},
    {ControlKind::Label,    "Label50",    304, 492, 417,  17,
        "Выберите файл, загрузите его и нажимайте кнопки сверху вниз"},
}};

// The Tab order; labels never take the focus, and a disabled Command1 is passed over.
inline constexpr std::array<std::string_view, 24> kForm1FocusOrder = {
    "Picture1", "PictureR",  "PictureG",  "PictureB",   "Command1",   "Command2",
    "Command3", "Command4",  "PictureCr", "PictureY",   "PictureCb",  "Command5",
    "PictureF", "PictureWCb", "PictureWY", "PictureWCr", "Command6",  "PogrCr",
    "CountCr",  "PogrY",     "CountY",    "PogrCb",     "CountCb",    "File1",
};
// clang-format on

// The button that loads the chosen file: disabled until a file is chosen, its caption
// naming the file.
constexpr std::string_view loadButtonName() {
    for (const ControlSpec& spec : kForm1Controls) {
        if (std::holds_alternative<LoadChosenFile>(spec.runs)) return spec.name;
    }
    return {};
}
static_assert(!loadButtonName().empty(), "a button of the layout loads the chosen file");

}  // namespace wavebench
