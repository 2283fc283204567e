// What the pane inspector costs per pointer move, on the offscreen platform:
//
//   wavebench_inspector_bench [--moves N]
//
// The window runs a full cycle on the benchmarks' synthetic picture (loaded through its
// file list), then the pointer rests on a pane until the tooltip shows and moves on, one
// pane pixel after another along a path over the pane:
//
// 1. A refresh: a move to a new pixel a frame or more after the last refresh, timed from
//    the synthetic mouse event until the tooltip has its new text, magnifier included,
//    and the event loop has run the repaint it asked for (PictureWY, and PictureF with
//    the loss figures).
// 2. A stream of moves, one every 1, 4 or 8 ms (pointer event rates of 1000, 250 and
//    125 Hz) for N moves: the process's processor time per move, idle event loop and
//    timers included; refreshes are held to one a frame.
// 3. A move within one pixel, and a still pointer (the events delivered in one second).
//
// Medians, 99th percentiles and maxima of N moves.

#include <time.h>

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_picture.h"
#include "first_frame.h"
#include "pictures/image_bridge.h"
#include "workbench/form1.h"
#include "workbench/pane_view.h"

namespace {

using namespace wavebench;
using wavebench::bench::monotonicNanoseconds;

struct Figures {
    double median, p99, max;
};

Figures summary(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
    };
    return {at(0.5), at(0.99), values.back()};
}

void print(const char* what, const Figures& f) {
    std::printf("%-40s median %7.1f us   p99 %7.1f us   max %7.1f us\n", what, f.median, f.p99,
                f.max);
}

double processMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Step i of a path that sweeps the drawable area row by row, two pixels a step.
QPoint pathPoint(int i) {
    return {2 + (i * 2) % 128, 2 + (i * 2 / 128 * 3) % 128};
}

void rest(PaneView* view) {
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), view->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(view, &help);
    QCoreApplication::processEvents();
}

void moveTo(PaneView* view, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
}

// Lets the event loop sleep and run its timers for `ms`.
void idle(int ms) {
    bool done = false;
    QTimer::singleShot(ms, [&done] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::vector<double> timeRefreshes(PaneView* view, int moves) {
    rest(view);
    std::vector<double> micros;
    for (int i = 1; i <= moves; ++i) {
        idle(17);
        const std::int64_t start = monotonicNanoseconds();
        moveTo(view, pathPoint(i));
        QCoreApplication::processEvents();
        micros.push_back((monotonicNanoseconds() - start) / 1e3);
    }
    return micros;
}

double timeStream(PaneView* view, int moves, int everyMs) {
    rest(view);
    idle(20);
    const double start = processMicros();
    for (int i = 1; i <= moves; ++i) {
        moveTo(view, pathPoint(i));
        idle(everyMs);
    }
    idle(20);  // the last pending refresh
    return (processMicros() - start) / moves;
}

std::vector<double> timeSamePixel(PaneView* view, int moves) {
    rest(view);
    std::vector<double> micros;
    for (int i = 0; i < moves; ++i) {
        const std::int64_t start = monotonicNanoseconds();
        moveTo(view, QPoint(10, 10));
        QCoreApplication::processEvents();
        micros.push_back((monotonicNanoseconds() - start) / 1e3);
    }
    return micros;
}

struct EventCount : QObject {
    int events = 0;
    bool eventFilter(QObject*, QEvent*) override {
        ++events;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int moves = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--moves") == 0) moves = std::max(1, std::atoi(argv[i + 1]));
    }
    QApplication app(argc, argv);
    QTemporaryDir folder;
    Pane picture;
    picture.setPicture(wavebench::bench::syntheticPicture());
    imageFromPane(picture).save(folder.filePath(QStringLiteral("picture.png")));
    QDir::setCurrent(folder.path());

    Form1 window;
    window.show();
    QCoreApplication::processEvents();
    auto* list = window.findChild<QListWidget*>(QStringLiteral("File1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    for (const char* name : {"Command1", "Command2", "Command3", "Command6", "Command5"}) {
        QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    QCoreApplication::processEvents();

    auto* coefficients = window.findChild<PaneView*>(QStringLiteral("PictureWY"));
    auto* composite = window.findChild<PaneView*>(QStringLiteral("PictureF"));
    print("refresh, PictureWY", summary(timeRefreshes(coefficients, moves)));
    print("refresh, PictureF (with the figures)", summary(timeRefreshes(composite, moves)));
    for (int everyMs : {1, 4, 8}) {
        std::printf(
            "stream, a move every %d ms over PictureWY:   %7.1f us processor time per move\n",
            everyMs, timeStream(coefficients, moves, everyMs));
    }
    print("move within one pixel", summary(timeSamePixel(coefficients, moves)));

    EventCount count;
    app.installEventFilter(&count);
    const std::int64_t start = monotonicNanoseconds();
    while (monotonicNanoseconds() - start < 1'000'000'000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    app.removeEventFilter(&count);
    std::printf("still pointer, 1 s: %d events delivered (tooltip %s)\n", count.events,
                QToolTip::isVisible() ? "shown" : "gone");
    return 0;
}
