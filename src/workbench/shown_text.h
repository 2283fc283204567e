#pragma once

#include <QFontMetrics>
#include <QString>

namespace wavebench {

// A text as the window draws it on one line: each control character (a newline, a tab,
// DEL) becomes its visible picture (␊, ␉, ␡), so a file name never takes a second line
// or hides a character.
QString visibleControls(const QString& text);

// `prefix` and then `name` within `width` pixels: the prefix whole and, where the name
// does not fit, its middle replaced by "…", so that both the start of the caption and the
// file's extension stay readable. Control characters are drawn visibly.
QString fittedCaption(const QString& prefix, const QString& name, const QFontMetrics& metrics,
                      int width);

}  // namespace wavebench
