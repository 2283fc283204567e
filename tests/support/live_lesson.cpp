/*
 * Plays one fixed command list on a fresh workbench in two ways, through LiveChannels with a
 * closing rebuild or by plain commands, and returns each finished workbench for comparison.
 */
#include "live_lesson.h"

#include "frontend/lesson/live_channels.h"

namespace wavebench::test {

Workbench liveLesson(const Picture& picture) {
    Workbench bench;
    LiveChannels live;
    showPicture(bench, picture);
    live.pictureLoaded();
    for (Command command : kLiveLessonCommands) live.run(bench, command);
    fieldText(bench.settings, kLiveLessonField) = kLiveLessonText;
    live.rebuild(bench);
    return bench;
}

Workbench liveLessonFromTheLastTransformsInput(const Picture& picture) {
    Workbench bench;
    showPicture(bench, picture);
    // Stops one short of the list's end, so the last Transform runs only after the new threshold
    // is set.
    for (std::size_t i = 0; i + 1 < kLiveLessonCommands.size(); ++i) {
        runCommand(bench, kLiveLessonCommands[i]);
    }
    fieldText(bench.settings, kLiveLessonField) = kLiveLessonText;
    runCommand(bench, kLiveLessonCommands.back());
    runCommand(bench, Command::Restore);
    return bench;
}

}  // namespace wavebench::test
