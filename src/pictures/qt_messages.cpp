#include "pictures/qt_messages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

#include <dlfcn.h>

namespace wavebench {

namespace {
void keepOnlySerious(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

}  // namespace

// Qt's TIFF plugin leaves libtiff's messages to libtiff's own handlers, which print
// ("TIFFReadDirectory: Failed to read directory ...") before a front end names the file and
// the reason. The handlers are the library's, global to the process: libtiff is the one
// the plugin loads, found here by its name, and told to keep its messages; nothing happens
// where it is not installed.
void quietTiffMessages() {
    void* tiff = ::dlopen("libtiff.so.6", RTLD_NOW | RTLD_LOCAL);
    if (tiff == nullptr) return;
    using SetHandler = void* (*)(void*);
    for (const char* name : {"TIFFSetErrorHandler", "TIFFSetWarningHandler"}) {
        if (void* set = ::dlsym(tiff, name)) reinterpret_cast<SetHandler>(set)(nullptr);
    }
    // Kept loaded: the handlers must stay as set for the plugin that loads it later.
}

void quietQtWarnings() {
    qInstallMessageHandler(keepOnlySerious);
    quietTiffMessages();
}

}  // namespace wavebench
