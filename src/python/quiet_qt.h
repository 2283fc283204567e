#pragma once

#include <QtGlobal>
#include <mutex>

#include "pictures/qt_messages.h"

namespace wavebench::python {

// While decoding, the decoders' own warnings ("libpng error: ...") are dropped as in the
// twin, since the error raised names the file and the reason; once the last decoding call
// is over (sweeps may overlap on Python threads), whatever handler the Python process had
// (another Qt binding's, say) is back.
class QuietQt {
  public:
    QuietQt() {
        const std::lock_guard lock(mutex_);
        if (users_++ == 0) {
            previous_ = qInstallMessageHandler(nullptr);
            quietQtWarnings();
        }
    }
    ~QuietQt() {
        const std::lock_guard lock(mutex_);
        if (--users_ == 0) qInstallMessageHandler(previous_);
    }
    QuietQt(const QuietQt&) = delete;
    QuietQt& operator=(const QuietQt&) = delete;

  private:
    static inline std::mutex mutex_;
    static inline int users_ = 0;
    static inline QtMessageHandler previous_ = nullptr;
};

}  // namespace wavebench::python
