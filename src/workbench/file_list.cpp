#include "workbench/file_list.h"

#include <QDir>

namespace wavebench {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Files only: no folders, no "." and "..", and no hidden files (QDir::Hidden not set).
    addItems(QDir::current().entryList(QDir::Files, QDir::Name));

    // The selection, not the current item: tabbing into the list makes an item current
    // without selecting it, and that is no Click.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        const QString name = fileName();
        if (!name.isEmpty()) emit fileClicked(name);
    });
}

QString FileList::fileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

}  // namespace wavebench
