#pragma once

#include <QByteArray>
#include <QListWidget>
#include <QString>
#include <QTimer>

class QFileSystemWatcher;

namespace wavebench {

// The files of the process's current directory that folderFileNames offers (regular,
// not hidden, sorted by the bytes of their names), one selectable at a time, kept up to
// date from watchFolder() on. There is no way to change the directory.
//
// The list is one row tall, so that row always shows the selection: a name too wide for
// it is elided (the full name is its tooltip), and the wheel, the scroll bar and the keys
// all move the selection itself rather than scrolling it away.
class FileList : public QListWidget {
    Q_OBJECT
  public:
    explicit FileList(QWidget* parent = nullptr);

    // The bare name of the selected file, empty while none is selected. Bytes that are
    // not UTF-8 read as U+FFFD.
    QString fileName() const;
    // The same name as the file system holds it, for loadPictureFile.
    QByteArray fileNameBytes() const;

    // The file the user picked last: the selected one, or the one whose file left the
    // directory while selected, until another is picked or the selection is taken away;
    // empty when neither. A load then names the file that went, not the fallback.
    QByteArray pickedFileBytes() const;
    QString pickedFileName() const;

    // Reads the directory again and brings the list in line, item by item, keeping the
    // selection; done by itself, a burst of changes at a time, whenever the directory
    // changes once it is watched.
    void refresh();
    // Starts following the directory (and reads it again, for what changed before). The
    // window calls it once its first frame is out: the watcher's start took 0.15 ms, and
    // making the watcher (its inotify instance and socket notifier) 0.07 ms more, which the
    // list as first shown does not need.
    void watchFolder();

  signals:
    // A file name was selected, by mouse, keyboard or wheel.
    void fileClicked(const QString& name);
    // The selected file left the directory, so nothing is selected any more.
    void selectedFileGone();
    // Return or Enter was pressed in the list.
    void enterPressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void fill(const QList<QByteArray>& names);
    void takeOut(int row);
    QList<QByteArray> listedNames() const;
    void moveSelection(int rows);

    QFileSystemWatcher* watcher_ = nullptr;  // made by watchFolder()
    QTimer settle_;    // a burst of changes (a copy of many files) reads the folder once
    QByteArray gone_;  // the selected file's name after its file left, until a new pick
    bool refilling_ = false;
    int wheelAngle_ = 0;
};

}  // namespace wavebench
