// The yardsticks of the window benchmark: a Qt Widgets window of the workbench's size,
// empty or drawing one label, started and measured exactly as the workbench window is.
// An empty window loads no fonts; one label is the least a window with text costs.
//
//   wavebench_empty_window SINCE_NS WIDTH HEIGHT [TEXT]
//
// Prints the time from SINCE_NS (steady clock, taken by the launcher just before it
// started this process) to the first painted frame, and the peak and resting memory.

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

#include "first_frame.h"

int main(int argc, char** argv) {
    using namespace wavebench::bench;
    if (argc != 4 && argc != 5) return 2;
    const long long since = std::atoll(argv[1]);
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 5) new QLabel(QString::fromLocal8Bit(argv[4]), &window);
    FirstFrame first(&window, [since] {
        const double startupMs = (monotonicNanoseconds() - since) / 1e6;
        printChildReport(startupMs);
        QApplication::quit();
    });
    window.show();
    return app.exec();
}
