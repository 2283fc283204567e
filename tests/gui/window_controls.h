#pragma once

// What the window tests look at and do: a control by its name, what a pane view paints and
// what the zoom window shows, a click on a button, a text typed into a field, a file loaded
// from the list and the window itself.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "workbench/file_list.h"
#include "workbench/form1.h"
#include "workbench/pane_view.h"
#include "workbench/zoom_window.h"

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

// What the zoom window shows: the picture its label holds (none when it shows no picture).
inline QImage zoomShown(const ZoomWindow& zoom) {
    return child<QLabel>(zoom, "ZoomPicture")->pixmap().toImage();
}

inline void clickButton(const QWidget& window, const char* name) {
    QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
}

// Keys typed into a field in place of its text, as a user who selects it first types them.
inline void typeInto(const QWidget& window, const char* fieldName, const char* keys) {
    QLineEdit* field = child<QLineEdit>(window, fieldName);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, keys);
}

// Picks a file in the window's list by a click on it, then presses the load button.
inline void loadListedFile(const QWidget& window, const QString& name) {
    auto* list = child<FileList>(window, "File1");
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    clickButton(window, "Command1");
}

// A temporary folder holding a copy of one picture, the current folder (where the window's
// file list looks) for as long as it lives.
class PictureFolder {
  public:
    explicit PictureFolder(const QString& picture) : previous_(QDir::currentPath()) {
        ready_ = dir_.isValid() &&
                 QFile::copy(picture, dir_.filePath(QFileInfo(picture).fileName())) &&
                 QDir::setCurrent(dir_.path());
    }
    ~PictureFolder() { QDir::setCurrent(previous_); }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    bool ready() const { return ready_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QString previous_;
    bool ready_ = false;
};

// A workbench window, shown, on which a failed load ends the run: every picture these tests
// load is one the window must open. The caller waits for it to be exposed.
inline std::unique_ptr<Form1> shownWindow(QSettings* remembered = nullptr) {
    auto window = std::make_unique<Form1>(nullptr, remembered);
    window->setLoadFailureNotifier(
        [](const QString& message) { qFatal("%s", qPrintable(message)); });
    window->show();
    return window;
}

}  // namespace wavebench::test
