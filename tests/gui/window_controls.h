#pragma once

// What the window tests look at: a control by its name, and what a pane view paints.

#include <QImage>
#include <QWidget>

#include "workbench/pane_view.h"

namespace wavebench::test {

template <typename T>
T* child(const QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(QLatin1String(name));
    if (widget == nullptr) qFatal("no control %s", name);
    return widget;
}

// What a pane view actually paints inside its border.
inline QImage painted(PaneView* view) {
    return view->grab(view->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace wavebench::test
