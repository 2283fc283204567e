// The yardstick of the window benchmark: an empty Qt Widgets window of the workbench's
// size, started and measured exactly as the workbench window is.
//
//   wavebench_empty_window SINCE_NS WIDTH HEIGHT
//
// Prints the time from SINCE_NS (steady clock, taken by the launcher just before it
// started this process) to the first painted frame, and the peak memory.

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "first_frame.h"

int main(int argc, char** argv) {
    using namespace wavebench::bench;
    if (argc != 4) return 2;
    const long long since = std::atoll(argv[1]);
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(std::atoi(argv[2]), std::atoi(argv[3]));
    FirstFrame first(&window, [since] {
        const double startupMs = (monotonicNanoseconds() - since) / 1e6;
        std::printf("startup_ms=%.3f peak_kib=%ld\n", startupMs, peakResidentKiB());
        QApplication::quit();
    });
    window.show();
    return app.exec();
}
