#include "workbench/file_list.h"

#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <string>
#include <system_error>

#include "frontend/files/folder_files.h"
#include "workbench/shown_text.h"

namespace wavebench {

namespace {

constexpr int kNameBytesRole = Qt::UserRole;
// The list shows one row, so a page of its own height would be one step, like an arrow
// key; a page of ten names is a jump worth its own key.
constexpr int kPageRows = 10;
// One notch of a mouse wheel in QWheelEvent::angleDelta, eighths of a degree.
constexpr int kWheelNotch = 120;
// How long the list waits after a change of the folder before reading it: short enough to
// seem at once, long enough to take a burst of changes in one reading.
constexpr int kSettleMs = 50;

// Every row exactly as tall and as wide as the viewport. The one row shown is then the
// whole view, with no sliver of the next row to click on, and a long name is elided by
// the view (its text elide mode) instead of widening the row under a horizontal scroll
// bar that covers it.
class OneRowDelegate : public QStyledItemDelegate {
  public:
    explicit OneRowDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return list_->viewport()->size();
    }

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        // Before the base class, which turns a newline into a line separator.
        if (value.userType() == QMetaType::QString) return visibleControls(value.toString());
        return QStyledItemDelegate::displayText(value, locale);
    }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The text stays where it stood in a row of the font's own height.
        option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    }

  private:
    QListWidget* list_;
};

}  // namespace

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new OneRowDelegate(this));
    setTextElideMode(Qt::ElideMiddle);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar's value is then the row at the top, the one row shown.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    fill(listedNames());

    // The selection, not the current item: tabbing into the list makes an item current
    // without selecting it, and that is no Click.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        gone_.clear();
        const QString name = fileName();
        if (!name.isEmpty()) emit fileClicked(name);
    });
    // Whatever scrolls the list (the wheel, the scroll bar's arrows or its handle) takes
    // the selection along, so the row shown is the file the load button names.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int top) {
        const QList<QListWidgetItem*> selected = selectedItems();
        if (refilling_ || selected.isEmpty() || row(selected.first()) == top) return;
        setCurrentRow(top);
    });

    // The first change of a burst starts the wait; those within it add nothing.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FileList::refresh);
}

void FileList::watchFolder() {
    if (watcher_ != nullptr) return;
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (!settle_.isActive()) settle_.start();
    });
    // "." rather than the path, which need not be valid UTF-8 either.
    watcher_->addPath(QStringLiteral("."));
    // What changed since the list was filled, before the watch began.
    refresh();
}

QString FileList::fileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QByteArray FileList::fileNameBytes() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QByteArray() : selected.first()->data(kNameBytesRole).toByteArray();
}

QByteArray FileList::pickedFileBytes() const {
    const QByteArray selected = fileNameBytes();
    return selected.isEmpty() ? gone_ : selected;
}

QString FileList::pickedFileName() const {
    return fileNameBytes().isEmpty() ? QString::fromUtf8(gone_) : fileName();
}

void FileList::refresh() {
    settle_.stop();
    fill(listedNames());
}

// By the rule the sweep's folders use too, and as bytes: QDir hands out names as text and
// cannot give back the bytes of one that is not UTF-8.
QList<QByteArray> FileList::listedNames() const {
    std::error_code unreadable;  // an unreadable folder lists nothing
    QList<QByteArray> names;
    for (const std::string& name : folderFileNames(".", unreadable)) {
        names << QByteArray::fromStdString(name);
    }
    return names;
}

// The view would hand the selection of a removed item on to its neighbour, as if the user
// had picked that one.
void FileList::takeOut(int row) {
    if (item(row)->isSelected()) selectionModel()->clear();
    delete takeItem(row);
}

// Both lists are sorted by the bytes of the names, so one walk through them finds what
// left and what came: only those items are taken out or made, and the selected item, if
// its file is still there, is the same item as before.
void FileList::fill(const QList<QByteArray>& names) {
    const QByteArray selected = fileNameBytes();
    const QListWidgetItem* top = itemAt(0, 0);
    const QByteArray shownTop =
        top != nullptr ? top->data(kNameBytesRole).toByteArray() : QByteArray();

    refilling_ = true;
    bool changed = false;
    {
        // Keeping the selection is no new Click.
        const QSignalBlocker quiet(this);
        int row = 0;
        for (const QByteArray& name : names) {
            while (row < count() && item(row)->data(kNameBytesRole).toByteArray() < name) {
                takeOut(row);
                changed = true;
            }
            if (row < count() && item(row)->data(kNameBytesRole).toByteArray() == name) {
                ++row;
                continue;
            }
            auto* made = new QListWidgetItem(QString::fromUtf8(name));
            made->setData(kNameBytesRole, name);
            made->setToolTip(visibleControls(made->text()));
            insertItem(row++, made);
            changed = true;
        }
        while (count() > row) {
            takeOut(row);
            changed = true;
        }
        if (changed) {
            const QList<QListWidgetItem*> still = selectedItems();
            if (!still.isEmpty()) {
                setCurrentItem(still.first());
                scrollToItem(still.first(), QAbstractItemView::PositionAtTop);
            } else if (const qsizetype shownAt = names.indexOf(shownTop); shownAt >= 0) {
                scrollToItem(item(static_cast<int>(shownAt)), QAbstractItemView::PositionAtTop);
            }
        }
    }
    refilling_ = false;
    if (!selected.isEmpty() && selectedItems().isEmpty()) {
        gone_ = selected;
        emit selectedFileGone();
    }
}

void FileList::moveSelection(int rows) {
    if (count() == 0) return;
    const QList<QListWidgetItem*> selected = selectedItems();
    const int from = selected.isEmpty() ? currentRow() : row(selected.first());
    setCurrentRow(std::clamp(from + rows, 0, count() - 1));
}

void FileList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit enterPressed();
            return;
        case Qt::Key_PageUp:
            moveSelection(-kPageRows);
            return;
        case Qt::Key_PageDown:
            moveSelection(kPageRows);
            return;
        default:
            QListWidget::keyPressEvent(event);
    }
}

void FileList::wheelEvent(QWheelEvent* event) {
    // One name per notch: the view's own step of three rows would pass over two names
    // that were never shown.
    wheelAngle_ += event->angleDelta().y();
    const int notches = wheelAngle_ / kWheelNotch;
    wheelAngle_ -= notches * kWheelNotch;
    if (notches != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - notches);
    event->accept();
}

}  // namespace wavebench
