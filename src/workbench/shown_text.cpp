#include "workbench/shown_text.h"

namespace wavebench {

namespace {

constexpr char16_t kControlPictures = 0x2400;  // ␀, the picture of U+0000; U+2401 is ␁ ...
constexpr char16_t kDeletePicture = 0x2421;    // ␡
constexpr char16_t kReplacement = 0xFFFD;      // for C1 controls, which have no pictures

}  // namespace

QString visibleControls(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20) {
            c = QChar(char16_t(kControlPictures + code));
        } else if (code == 0x7F) {
            c = QChar(kDeletePicture);
        } else if (code >= 0x80 && code < 0xA0) {
            c = QChar(kReplacement);
        }
    }
    return shown;
}

QString fittedCaption(const QString& prefix, const QString& name, const QFontMetrics& metrics,
                      int width) {
    const QString shownName = visibleControls(name);
    const QString whole = prefix + shownName;
    if (metrics.horizontalAdvance(whole) <= width) return whole;
    // The extension whole, as far as it fits: "a_ph…dawn.jpeg", not "a_pho…jpeg".
    const qsizetype dot = shownName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? shownName.mid(dot) : QString();
    const QString stem = shownName.left(dot > 0 ? dot : shownName.size());
    const int extensionWidth = metrics.horizontalAdvance(extension);
    // Kerning across the seams can make the joined text a pixel wider than its parts, so
    // the room for the name shrinks until the whole caption fits.
    for (int room = width - metrics.horizontalAdvance(prefix); room > 0; --room) {
        const QString shortened =
            !extension.isEmpty() && room > extensionWidth
                ? metrics.elidedText(stem, Qt::ElideMiddle, room - extensionWidth) + extension
                : metrics.elidedText(shownName, Qt::ElideMiddle, room);
        const QString caption = prefix + shortened;
        if (metrics.horizontalAdvance(caption) <= width) return caption;
    }
    // Not even the prefix fits: keep its start.
    return metrics.elidedText(whole, Qt::ElideRight, width);
}

}  // namespace wavebench
