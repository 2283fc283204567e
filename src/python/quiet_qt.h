#pragma once

#include <QtGlobal>

#include "cli/qt_messages.h"

namespace wavebench::python {

// While decoding, the decoders' own warnings ("libpng error: ...") are dropped as in the
// twin, since the error raised names the file and the reason; afterwards whatever handler
// the Python process had (another Qt binding's, say) is back.
class QuietQt {
  public:
    QuietQt() : previous_(qInstallMessageHandler(nullptr)) { quietQtWarnings(); }
    ~QuietQt() { qInstallMessageHandler(previous_); }
    QuietQt(const QuietQt&) = delete;
    QuietQt& operator=(const QuietQt&) = delete;

  private:
    QtMessageHandler previous_;
};

}  // namespace wavebench::python
