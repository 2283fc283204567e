#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QListWidget>
#include <QString>

namespace wavebench {

// The files of the process's current directory that folderFileNames offers (regular,
// not hidden, sorted by the bytes of their names), one selectable at a time, kept up to
// date while the window is open. There is no way to change the
// directory.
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

    // Reads the directory again; done by itself whenever the directory changes.
    void refresh();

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
    QList<QByteArray> listedNames() const;
    void moveSelection(int rows);

    QFileSystemWatcher watcher_;
    bool refilling_ = false;
    int wheelAngle_ = 0;
};

}  // namespace wavebench
