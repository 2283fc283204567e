#include "workbench/figures_text.h"

#include <cmath>

namespace wavebench {

namespace {

QString decibels(double value) {
    // An exact rebuild has no noise at all.
    if (std::isinf(value)) return QStringLiteral("∞");
    return QString::asprintf("%.2f", value) + QStringLiteral(" дБ");
}

QString psnrLine(const QString& title, const Psnr& psnr) {
    return title + QStringLiteral(": <b>") + decibels(psnr.overall) + QStringLiteral("</b> (R ") +
           decibels(psnr.red) + QStringLiteral(", G ") + decibels(psnr.green) +
           QStringLiteral(", B ") + decibels(psnr.blue) + QStringLiteral(")");
}

QString percent(const ZeroedDetails& zeroed) {
    return QString::asprintf("%.2f %%", 100.0 * zeroed.share());
}

QString perChannel(const std::array<QString, 3>& values) {
    QString line;
    for (Channel channel : kChannels) {
        if (channel != Channel::Cr) line += QStringLiteral(", ");
        line += QString::fromUtf8(channelName(channel).data()) + QLatin1Char(' ') +
                values[static_cast<std::size_t>(channel)];
    }
    return line;
}

}  // namespace

QString lossFiguresHtml(const LossFigures& figures, const RebuildQuality& quality) {
    std::array<QString, 3> zeroed;
    std::array<QString, 3> entropy;
    for (std::size_t c = 0; c < 3; ++c) {
        zeroed[c] = percent(figures.zeroed[c]);
        entropy[c] = QString::asprintf("%.3f", figures.entropy[c]);
    }
    QString html = QStringLiteral("<b>Потери цикла</b><br>");
    html += psnrLine(QStringLiteral("PSNR к Picture1"), figures.psnr) + QStringLiteral("<br>");
    // The gap between the two lines is what the range limit of the RGB split took, which
    // no threshold can give back.
    html += psnrLine(QStringLiteral("PSNR к исходному в 16..234"), quality.limitedPsnr) +
            QStringLiteral("<br>");
    const Ssim& ssim = quality.ssim;
    html += QStringLiteral("SSIM: <b>") + QString::asprintf("%.5f", ssim.mean) +
            QString::asprintf("</b> (R %.5f, G %.5f, B %.5f)<br>", ssim.red, ssim.green, ssim.blue);
    html += QStringLiteral("Разности, обнулённые порогом: <b>") + percent(figures.zeroedOverall) +
            QStringLiteral("</b> (") + perChannel(zeroed) + QStringLiteral(")<br>");
    html += QStringLiteral("Энтропия коэффициентов: <b>") +
            QString::asprintf("%.3f", figures.entropyOverall) +
            QStringLiteral("</b> бит на пиксель (") + perChannel(entropy) + QStringLiteral(")");
    return html;
}

}  // namespace wavebench
