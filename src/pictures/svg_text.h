#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace wavebench {

// An SVG file's text as Qt's SVG reader would parse it, inflated when the file is
// compressed, or why it is refused before any parsing.
struct SvgText {
    enum class Refusal { None, TooLarge, Damaged, Refused };
    Refusal refusal = Refusal::None;
    QString detail;  // a clause for the message, in English: why the file is refused
    QByteArray text;
};

// Inflates a compressed SVG (gzip or zlib) up to kSvgTextBudgetBytes and stops there;
// takes a plain one as it is, up to the same size. The text is then checked for what would
// make its document large: more than kSvgElementLimit elements, more than
// kSvgEmbeddedPictureLimit embedded pictures, or an entity whose text holds markup (each
// reference to it would add its elements again).
SvgText readSvgText(QByteArrayView file);

}  // namespace wavebench
