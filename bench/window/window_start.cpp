// The workbench window started and measured exactly as wavebench_empty_window is, then
// taken through a full cycle (load, split, YCbCr, transform, restore) for its peak and
// resting memory.
// Links what the workbench itself links and nothing more, so that its start-up compares
// fairly.
//
//   wavebench_window_start SINCE_NS FOLDER
//
// FOLDER holds the picture that the file list shows and the load button loads.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "first_frame.h"
#include "pane_repaints.h"
#include "workbench/form1.h"

int main(int argc, char** argv) {
    using namespace wavebench::bench;
    if (argc != 3) return 2;
    const long long since = std::atoll(argv[1]);
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    wavebench::Form1 window;
    double startupMs = 0;
    // A loop of its own, not the application's: QApplication::quit() would close the
    // window, and the cycle below would then run on a hidden one that paints nothing.
    QEventLoop untilShown;
    FirstFrame first(&window, [&] {
        startupMs = (monotonicNanoseconds() - since) / 1e6;
        untilShown.quit();
    });
    window.show();
    untilShown.exec();

    window.findChild<QListWidget*>(QStringLiteral("File1"))->setCurrentRow(0);
    PaneRepaints repaints(window);
    for (const char* name : {"Command1", "Command2", "Command3", "Command6", "Command5"}) {
        repaints.expect();
        window.findChild<QPushButton*>(QLatin1String(name))->click();
        repaints.waitForShownPanes();  // the panes are repainted, as on screen
    }
    printChildReport(startupMs);
    return 0;
}
