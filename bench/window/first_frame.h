#pragma once

// What the window benchmark's child processes share: the moment the first frame of a
// top-level widget has been painted, and the process's peak and resting memory.

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace wavebench::bench {

inline std::int64_t monotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Calls back once, after the widget's first paint has run to its end: the timer posted
// from the paint event fires only when the whole repaint and its flush are done.
class FirstFrame : public QObject {
  public:
    FirstFrame(QWidget* widget, std::function<void()> shown) : shown_(std::move(shown)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, shown_);
        }
        return false;
    }

  private:
    std::function<void()> shown_;
    bool seen_ = false;
};

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); 0 where there is none.
inline long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const QByteArray name(field);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name)) {
            return line.mid(name.size()).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

// The peak resident memory, and what is resident now, at rest.
inline long peakResidentKiB() {
    return statusKiB("VmHWM:");
}
inline long restingKiB() {
    return statusKiB("VmRSS:");
}

// The one line every child prints for the benchmark.
inline void printChildReport(double startupMs) {
    std::printf("startup_ms=%.3f peak_kib=%ld rss_kib=%ld\n", startupMs, peakResidentKiB(),
                restingKiB());
}

}  // namespace wavebench::bench
