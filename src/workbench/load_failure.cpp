/*
 * Turns a failed picture load into a message and a box ready to show it. The reason picks one
 * sentence, which is appended to a sentence naming the file, and the finished text is then handed
 * to the box builder. Nothing is kept between calls: each text is looked up when asked for, so it
 * follows the translators installed at that moment.
 */
#include "workbench/load_failure.h"

#include <QCoreApplication>
#include <QPushButton>

#include "workbench/shown_text.h"

namespace wavebench {

namespace {

// Each sentence stays a literal inside its translate call, since lupdate collects texts from the
// source and would miss one passed in a variable.
QString reasonSentence(PictureLoadReason reason) {
    switch (reason) {
        case PictureLoadReason::Missing:
            return QCoreApplication::translate("LoadFailure", "Такого файла нет.");
        case PictureLoadReason::Folder:
            return QCoreApplication::translate("LoadFailure", "Это папка, а не файл.");
        case PictureLoadReason::NotReadable:
            return QCoreApplication::translate(
                "LoadFailure",
                "Файл не удаётся прочитать: он пуст, закрыт для чтения или не является "
                "обычным файлом.");
        case PictureLoadReason::NotAPicture:
            return QCoreApplication::translate(
                "LoadFailure",
                "Это не изображение или изображение в формате, который "
                "программа не читает.");
        case PictureLoadReason::Damaged:
            return QCoreApplication::translate("LoadFailure",
                                               "Изображение в файле повреждено или обрезано.");
        case PictureLoadReason::TooLarge:
            return QCoreApplication::translate("LoadFailure", "Изображение слишком большое.");
    }
    // Reached only by a value outside the listed cases; the message then names the file without a
    // reason.
    return {};
}

}  // namespace

QString loadFailureText(PictureLoadReason reason, const QString& name, bool fallback) {
    const QString shown = visibleControls(name);
    const QString what =
        fallback ? QCoreApplication::translate(
                       "LoadFailure",
                       "Файл в списке не выбран, поэтому загружался запасной файл "
                       "«%1», но загрузить его не удалось.")
                       .arg(shown)
                 : QCoreApplication::translate("LoadFailure", "Не удалось загрузить файл «%1».")
                       .arg(shown);
    // Joined by concatenation, not a second arg(), so a "%1" within the file name stays as it is.
    // For Missing and "a.png" without fallback: "Не удалось загрузить файл «a.png». Такого файла
    // нет."
    return what + QLatin1Char(' ') + reasonSentence(reason);
}

// The box comes back unshown and owned by the caller, who must destroy it before the parent,
// because a Qt parent deletes its remaining children itself.
std::unique_ptr<QMessageBox> makeLoadFailureBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QCoreApplication::translate("LoadFailure", "Файл не загружен"));
    // A file name is no markup, whatever it holds.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    // A button of our own wording: the standard ones read "OK" without a translation.
    box->setDefaultButton(box->addButton(QCoreApplication::translate("LoadFailure", "Закрыть"),
                                         QMessageBox::AcceptRole));
    return box;
}

}  // namespace wavebench
