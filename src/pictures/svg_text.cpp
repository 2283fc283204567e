/*
 * Turns the bytes of an SVG file, plain or gzip-compressed, into text for a parser, or into a
 * refusal with its reason. Size is settled first: compressed data is inflated into a bounded
 * buffer, plain data is measured before it is copied. The resulting text is then scanned for start
 * tags and entity declarations, without building a document. The first check that fails decides
 * the refusal, and a refused result carries no text.
 */
#include "pictures/svg_text.h"

#include <zlib.h>

#include "pictures/decode_budget.h"

namespace wavebench {

namespace {

SvgText refused(SvgText::Refusal refusal, const QString& detail) {
    return {refusal, detail, {}};
}

// Whole mebibytes, rounded down: 67108864 bytes give "64".
QString mebibytes(qint64 bytes) {
    return QString::number(bytes >> 20);
}

bool isCompressed(QByteArrayView file) {
    return file.startsWith("\x1f\x8b");
}

// Into at most one byte more than the budget, so a larger text shows itself without ever
// being held.
SvgText inflated(QByteArrayView file) {
    // Zeroed, so that zlib uses its own allocator and sees no input yet when it is initialised.
    z_stream stream{};
    // 15 + 32: a window of 32 KiB, with a gzip or a zlib header, whichever the data has.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return refused(SvgText::Refusal::Damaged, QStringLiteral("zlib cannot be started"));
    }
    // A guess at the inflated size: 1000 compressed bytes start with 20096 bytes of room, which
    // then doubles as needed.
    QByteArray text(qsizetype(qMin<qint64>(kSvgTextBudgetBytes + 1, 16 * file.size() + 4096)),
                    Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.data()));
    stream.avail_in = uInt(file.size());
    int status = Z_OK;
    qsizetype filled = 0;
    while (status == Z_OK || status == Z_BUF_ERROR) {
        // Growing before the call means inflate always has room to write, so a Z_BUF_ERROR with no
        // input left can only mean a cut stream.
        if (filled == text.size()) {
            if (text.size() > kSvgTextBudgetBytes) break;
            text.resize(qsizetype(qMin<qint64>(kSvgTextBudgetBytes + 1, 2 * text.size())));
        }
        // Taken afresh in each round, since resize may have moved the buffer.
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + filled);
        stream.avail_out = uInt(text.size() - filled);
        status = inflate(&stream, Z_NO_FLUSH);
        filled = text.size() - qsizetype(stream.avail_out);
        // No more input and no more output: the stream was cut before its end.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // Tested before the status: a loop stopped by the budget usually leaves Z_OK, which would
    // otherwise be reported as truncated data.
    if (filled > kSvgTextBudgetBytes) {
        return refused(SvgText::Refusal::TooLarge,
                       QStringLiteral("the compressed SVG inflates to more than %1 MiB of text")
                           .arg(mebibytes(kSvgTextBudgetBytes)));
    }
    if (status != Z_STREAM_END) {
        return refused(SvgText::Refusal::Damaged,
                       status == Z_DATA_ERROR
                           ? QStringLiteral("the compressed SVG data is corrupt")
                           : QStringLiteral("the compressed SVG data is truncated"));
    }
    text.truncate(filled);
    return {SvgText::Refusal::None, {}, text};
}

struct StartTags {
    qint64 elements = 0;
    qint64 pictures = 0;  // <image>, with or without a namespace prefix
};

bool startsName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

// A start tag is "<" and a name's first character (not "</", "<!" or "<?"). Markup inside
// comments counts too, which errs on the side of the limits.
StartTags startTags(QByteArrayView text) {
    StartTags tags;
    // A "<" as the very last byte ends the scan, so the character after it can be read without a
    // further check.
    for (qsizetype at = text.indexOf('<'); at >= 0 && at + 1 < text.size();
         at = text.indexOf('<', at + 1)) {
        if (!startsName(text[at + 1])) continue;
        ++tags.elements;
        qsizetype end = at + 1;
        while (end < text.size() && !QByteArrayView(" \t\r\n/>").contains(text[end])) ++end;
        // For "<svg:image/>" at 0, end is 10 and the name is the 9 characters "svg:image": one
        // element and one picture.
        const QByteArrayView name = text.sliced(at + 1, end - at - 1);
        if (name == "image" || name.endsWith(":image")) ++tags.pictures;
    }
    return tags;
}

// An entity declaration whose quoted text holds a "<".
bool entityHoldsMarkup(QByteArrayView text) {
    for (qsizetype at = text.indexOf("<!ENTITY"); at >= 0; at = text.indexOf("<!ENTITY", at + 1)) {
        // Starts just past the 8 characters of "<!ENTITY".
        qsizetype quote = at + 8;
        while (quote < text.size() && text[quote] != '"' && text[quote] != '\'') ++quote;
        if (quote >= text.size()) return false;
        // Only the same kind of quote closes the value, so the other kind may stand inside it.
        const qsizetype close = text.indexOf(text[quote], quote + 1);
        if (close < 0) return false;
        if (text.sliced(quote + 1, close - quote - 1).contains('<')) return true;
    }
    return false;
}

}  // namespace

SvgText readSvgText(QByteArrayView file) {
    SvgText svg;
    if (isCompressed(file)) {
        svg = inflated(file);
        if (svg.refusal != SvgText::Refusal::None) return svg;
    } else if (file.size() > kSvgTextBudgetBytes) {
        return refused(SvgText::Refusal::TooLarge,
                       QStringLiteral("the SVG text is larger than %1 MiB")
                           .arg(mebibytes(kSvgTextBudgetBytes)));
    } else {
        // A deep copy, so the result doesn't depend on the caller's bytes staying alive.
        svg.text = file.toByteArray();
    }
    const StartTags tags = startTags(svg.text);
    // Exactly the limit is still accepted, here and for the pictures below.
    if (tags.elements > kSvgElementLimit) {
        return refused(SvgText::Refusal::TooLarge,
                       QStringLiteral("the SVG has more than %1 elements").arg(kSvgElementLimit));
    }
    if (tags.pictures > kSvgEmbeddedPictureLimit) {
        return refused(
            SvgText::Refusal::TooLarge,
            QStringLiteral("the SVG embeds more than %1 pictures").arg(kSvgEmbeddedPictureLimit));
    }
    if (entityHoldsMarkup(svg.text)) {
        return refused(SvgText::Refusal::Refused,
                       QStringLiteral("its entities hold markup, which each reference would "
                                      "add to the drawing again"));
    }
    return svg;
}

}  // namespace wavebench
