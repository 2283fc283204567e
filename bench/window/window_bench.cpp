// The window's latencies against an empty Qt Widgets window, on the offscreen platform (or
// the one QT_QPA_PLATFORM names):
//
//   wavebench_window_bench [--rounds N] [--clicks N]
//
// 1. Start-up: N times in turn, wavebench_window_start showing the workbench window and
//    wavebench_empty_window showing a window of the same size, empty and with one label,
//    and wavebench_controls_window showing Qt's own widgets in place of the window's
//    controls (what Qt alone costs to draw them); each child reports the time from just before its
//    start to its first painted frame, and the workbench child its peak and resting memory after a
//    full cycle of clicks (load, split, YCbCr, transform, restore), the others theirs once shown.
//    Besides the ratio of the medians, the start-up's median ratio within a round.
// 2. Clicks: in this process, every button clicked in cycle order, timed from the click
//    to the moment every pane the click re-showed has been repainted.
//
// All figures are medians. The picture is the benchmarks' synthetic one, written into a
// temporary folder that the file list shows.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_picture.h"
#include "first_frame.h"
#include "frontend/layout/form1_layout.h"
#include "pane_repaints.h"
#include "workbench/form1.h"

extern char** environ;

namespace wavebench::bench {

namespace {

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void writePicture(const QString& folder) {
    const Picture picture = syntheticPicture();
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const ColourWord word = picture.at(x, y);
            image.setPixel(x, y, qRgb(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF));
        }
    }
    image.save(folder + QStringLiteral("/picture.png"));
}

// The window with its panes and the buttons by name, the picture in the file list.
struct Window {
    Form1 form;
    PaneRepaints repaints{form};

    Window() {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
        QCoreApplication::processEvents();
    }

    QPushButton* button(const char* name) {
        return form.findChild<QPushButton*>(QLatin1String(name));
    }

    void selectPicture() {
        auto* list = form.findChild<QListWidget*>(QStringLiteral("File1"));
        QListWidgetItem* item = list->item(0);
        list->clearSelection();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    // Milliseconds from the click until every pane whose picture the click replaced has
    // run its paint event and the repaint has returned to the event loop.
    double click(const char* name) {
        repaints.expect();
        const std::int64_t start = monotonicNanoseconds();
        QTest::mouseClick(button(name), Qt::LeftButton);
        repaints.waitForShownPanes();
        return (monotonicNanoseconds() - start) / 1e6;
    }

    // Live mode: milliseconds from the last key of a threshold edit until every pane the
    // rebuild replaced has been painted (the rebuild's wait after the last key included).
    double liveEdit(const char* keys) {
        auto* field = form.findChild<QLineEdit*>(QStringLiteral("PogrY"));
        field->setFocus();
        field->selectAll();
        repaints.expect();
        QTest::keyClicks(field, keys);
        const std::int64_t start = monotonicNanoseconds();
        const auto rebuilt = [&] {
            std::size_t changed = 0;
            for (std::size_t i = 0; i < repaints.panes().size(); ++i) {
                if (!repaints.shownAgain(i)) continue;
                if (!repaints.painted(i)) return false;
                ++changed;
            }
            // At least every pane but the source is shown again (the window shows all).
            return changed + 1 >= repaints.panes().size();
        };
        while (!rebuilt()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return (monotonicNanoseconds() - start) / 1e6;
    }
};

struct Button {
    const char* name;
    const char* command;
};
// In cycle order; the clear at the end leaves the panes as the next load finds them.
constexpr Button kCycle[] = {
    {"Command1", "load"},      {"Command2", "split"},   {"Command3", "ycbcr"},
    {"Command6", "transform"}, {"Command5", "restore"}, {"Command4", "clear"},
};

struct ChildReport {
    double startupMs = 0;
    double peakKiB = 0;
    double restingKiB = 0;
};

// Each kind of child's reports over the rounds.
struct ChildSeries {
    std::vector<double> startupMs, peakKiB, restingKiB;
    void add(const ChildReport& r) {
        startupMs.push_back(r.startupMs);
        peakKiB.push_back(r.peakKiB);
        restingKiB.push_back(r.restingKiB);
    }
};

ChildReport runChild(std::vector<std::string> arguments, std::size_t sinceIndex) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    arguments[sinceIndex] = std::to_string(monotonicNanoseconds());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(pipeFds[0]);
    if (failed != 0) return {};
    int status = 0;
    waitpid(child, &status, 0);
    ChildReport report;
    std::sscanf(output.c_str(), "startup_ms=%lf peak_kib=%lf rss_kib=%lf", &report.startupMs,
                &report.peakKiB, &report.restingKiB);
    return report;
}

}  // namespace

}  // namespace wavebench::bench

int main(int argc, char** argv) {
    using namespace wavebench::bench;
    // Offscreen for this process and, inherited, for every child, unless the platform is
    // named (QT_QPA_PLATFORM=xcb under Xvfb, say, to include the X server's round trips).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    int rounds = 10;
    int clicks = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--clicks") == 0) clicks = std::atoi(argv[i + 1]);
    }

    QTemporaryDir folder;
    {
        // The picture is written with a Qt application of its own, gone before any child
        // starts, so this process holds no window while the children are timed.
        int one = 1;
        QGuiApplication writer(one, argv);
        writePicture(folder.path());
    }

    // Both start-up programs are built next to this one.
    const std::string here = std::string(argv[0]).substr(0, std::string(argv[0]).rfind('/') + 1);
    const std::string start = here + "wavebench_window_start";
    const std::string empty = here + "wavebench_empty_window";
    const std::string controls = here + "wavebench_controls_window";
    const std::string width = std::to_string(wavebench::kForm1Width);
    const std::string height = std::to_string(wavebench::kForm1Height);
    // The workbench window, an empty window and one that draws a label, in turn.
    const std::vector<std::vector<std::string>> children = {
        {start, "", folder.path().toStdString()},
        {empty, "", width, height},
        {empty, "", width, height, "Picture1"},
        {controls, ""},
    };
    std::vector<ChildSeries> series(children.size());
    for (int round = 0; round < rounds; ++round) {
        // Rotate which goes first, so none always meets the warmer file cache.
        for (std::size_t turn = 0; turn < children.size(); ++turn) {
            const std::size_t which = (round + turn) % children.size();
            series[which].add(runChild(children[which], 1));
        }
    }
    const ChildSeries& windowRuns = series[0];

    QDir::setCurrent(folder.path());
    QApplication app(argc, argv);
    std::map<std::string, std::vector<double>> latency;
    {
        Window window;
        window.selectPicture();
        for (int round = 0; round < clicks; ++round) {
            for (const Button& b : kCycle) latency[b.command].push_back(window.click(b.name));
        }
        for (const Button& b : kCycle) {
            if (std::string_view(b.command) != "clear") window.click(b.name);
        }
        window.form.setLive(true);
        for (int round = 0; round < clicks; ++round) {
            latency["live"].push_back(window.liveEdit(round % 2 == 0 ? "40" : "3"));
        }
    }

    const auto compare = [&](const char* what, const char* unit,
                             std::vector<double> ChildSeries::*figure) {
        const double window = median(windowRuns.*figure);
        const double emptyFigure = median(series[1].*figure);
        const double label = median(series[2].*figure);
        const double controls = median(series[3].*figure);
        std::printf(
            "%s, median of %d (%s): window %.2f, empty window %.2f (ratio %.3f), "
            "label window %.2f (ratio %.3f), Qt's controls %.2f (ratio %.3f, to the label "
            "window %.3f)\n",
            what, rounds, unit, window, emptyFigure, window / emptyFigure, label, window / label,
            controls, window / controls, controls / label);
    };
    compare("start-up to first frame", "ms", &ChildSeries::startupMs);
    {
        // The children of a round run back to back, so the ratio within a round is spared
        // most of a busy machine's drift from round to round.
        const auto roundRatios = [&](const ChildSeries& of, const ChildSeries& to) {
            std::vector<double> ratios;
            for (std::size_t r = 0; r < of.startupMs.size(); ++r) {
                ratios.push_back(of.startupMs[r] / to.startupMs[r]);
            }
            return median(ratios);
        };
        std::printf(
            "start-up, median of the %d rounds' own ratios to the label window: %.3f (Qt's "
            "controls %.3f); of the window to Qt's controls: %.3f\n",
            rounds, roundRatios(windowRuns, series[2]), roundRatios(series[3], series[2]),
            roundRatios(windowRuns, series[3]));
    }
    compare("peak memory VmHWM (the window's after a full cycle)", "KiB", &ChildSeries::peakKiB);
    compare("resting memory VmRSS (the window's after a full cycle)", "KiB",
            &ChildSeries::restingKiB);
    std::printf("click to repainted panes, median of %d clicks each (ms):\n", clicks);
    for (const Button& b : kCycle) {
        const std::vector<double>& t = latency[b.command];
        std::printf("  %-9s %-10s %.3f (max %.3f)\n", b.name, b.command, median(t),
                    *std::max_element(t.begin(), t.end()));
    }
    const std::vector<double>& live = latency["live"];
    std::printf(
        "live mode, last key of a threshold edit to repainted panes, median of %d "
        "(ms): %.3f (max %.3f)\n",
        clicks, median(live), *std::max_element(live.begin(), live.end()));
    return 0;
}
