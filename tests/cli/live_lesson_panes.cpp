// Writes the panes of the live lesson (tests/support/live_lesson.h) on a picture, by the
// layer's live rule, as the twin writes its results: what the page's live mode must show.
// It prints the lesson's steps as the twin names them, a line each (split, ..., PogrY=60),
// so the page's test clicks the lesson this writes.
//
//   live_lesson_panes PICTURE OUT_DIR

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "cli/result_files.h"
#include "live_lesson.h"
#include "pictures/picture_loader.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: live_lesson_panes PICTURE OUT_DIR\n");
        return 2;
    }
    // The image plugins are found through the application object, as in the twin.
    QCoreApplication app(argc, argv);
    try {
        const auto bench = std::make_unique<wavebench::Workbench>(
            wavebench::test::liveLesson(wavebench::loadPictureFile(argv[1])));
        wavebench::writeResults(*bench, argv[2]);
        for (const wavebench::Command command : wavebench::test::kLiveLessonCommands) {
            std::cout << wavebench::commandName(command) << '\n';
        }
        std::cout << wavebench::fieldName(wavebench::test::kLiveLessonField) << '='
                  << wavebench::test::kLiveLessonText << '\n';
    } catch (const std::exception& error) {
        std::fprintf(stderr, "live_lesson_panes: %s\n", error.what());
        return 1;
    }
    return 0;
}
