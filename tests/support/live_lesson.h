#pragma once

#include <array>
#include <string_view>

#include "codec/commands.h"
#include "codec/workbench_state.h"
#include "colour/picture.h"

namespace wavebench::test {

// The lesson on which the window's and the page's live mode are held to one rule: a picture
// loaded, then RGB, YCbCr, transform, restore and transform again (so the last transform
// read the channels the restore rebuilt), then live mode with a new Y threshold. A student
// moving that threshold means it on the source, not on the rebuilt channels.
inline constexpr std::array kLiveLessonCommands = {
    Command::Split, Command::YCbCr, Command::Transform, Command::Restore, Command::Transform};
inline constexpr FieldRef kLiveLessonField = {Channel::Y, SettingsField::Threshold};
inline constexpr std::string_view kLiveLessonText = "60";

// The workbench after the lesson by the layer's live rule (LiveChannels): what every front
// end must show.
Workbench liveLesson(const Picture& picture);

// The lesson rebuilt instead from whatever the last transform read (back to the workbench
// as the second transform found it, then transform and restore): the rule live mode must
// not follow, there to show that the comparison tells the two apart.
Workbench liveLessonFromTheLastTransformsInput(const Picture& picture);

}  // namespace wavebench::test
