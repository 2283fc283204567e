#pragma once

#include <QByteArrayView>
#include <QString>

namespace wavebench {

// What a pass over the whole of a JPEG's data found. Only the corner is decoded for the
// pane, so damage below it would go unseen, and libjpeg shows missing or broken data as
// grey with a mere warning; this pass reads every scan (at an eighth of the size, so the
// cost is in the entropy decoding alone) and stops at the first warning that means damage.
struct JpegCheck {
    // OverBudget: no damage, but a progressive or multi-scan JPEG whose coefficients, which
    // the decoder keeps for the whole picture, would take more than kDecodeBudgetBytes.
    enum class Damage { None, CutShort, Corrupt, HeaderTooLarge, OverBudget };
    Damage damage = Damage::None;
    QString detail;  // a clause for the message, in English: why the file is refused
};

// Throws LibJpegMissing if libjpeg cannot be opened.
JpegCheck checkJpegData(QByteArrayView file);

}  // namespace wavebench
