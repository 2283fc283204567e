#include "pictures/qt_messages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace wavebench {

namespace {
void keepOnlySerious(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}
}  // namespace

void quietQtWarnings() {
    qInstallMessageHandler(keepOnlySerious);
}

}  // namespace wavebench
