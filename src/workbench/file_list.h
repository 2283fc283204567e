#pragma once

#include <QListWidget>
#include <QString>

namespace wavebench {

// The regular files of the process's current directory, by name, one selectable at a
// time. There is no way to change the directory.
class FileList : public QListWidget {
    Q_OBJECT
  public:
    explicit FileList(QWidget* parent = nullptr);

    // The bare name of the selected file, empty while none is selected.
    QString fileName() const;

  signals:
    // A file name was selected, by mouse or by keyboard.
    void fileClicked(const QString& name);
};

}  // namespace wavebench
