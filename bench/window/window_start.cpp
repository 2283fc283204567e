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
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "first_frame.h"
#include "workbench/form1.h"

int main(int argc, char** argv) {
    using namespace wavebench::bench;
    if (argc != 3) return 2;
    const long long since = std::atoll(argv[1]);
    QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    wavebench::Form1 window;
    double startupMs = 0;
    FirstFrame first(&window, [&] {
        startupMs = (monotonicNanoseconds() - since) / 1e6;
        QApplication::quit();
    });
    window.show();
    app.exec();

    window.findChild<QListWidget*>(QStringLiteral("File1"))->setCurrentRow(0);
    for (const char* name : {"Command1", "Command2", "Command3", "Command6", "Command5"}) {
        window.findChild<QPushButton*>(QLatin1String(name))->click();
        QCoreApplication::processEvents();  // the panes are repainted, as on screen
    }
    printChildReport(startupMs);
    return 0;
}
