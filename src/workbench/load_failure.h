#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

#include "pictures/picture_loader.h"

namespace wavebench {

// The window's words for a picture file that could not be shown, in Russian like the
// rest of the window: which file, then the reason in one plain sentence. `fallback` says
// that no file was selected, so the fixed fallback path `name` was tried.
QString loadFailureText(PictureLoadReason reason, const QString& name, bool fallback);

// The warning box that shows such a text: its title and its one button in Russian too.
std::unique_ptr<QMessageBox> makeLoadFailureBox(QWidget* parent, const QString& text);

}  // namespace wavebench
