#include "workbench/figures_text.h"

#include "frontend/figures_table.h"

namespace wavebench {

QString lossFiguresHtml(const LossFigures& figures, const RebuildQuality& quality) {
    QString html = QStringLiteral("<b>Потери цикла</b>");
    for (const FigureTextLine& line : figureTextLines({figures, quality}, Language::Russian)) {
        html += QStringLiteral("<br>") + QString::fromStdString(line.title).toHtmlEscaped() +
                QStringLiteral(": <b>") + QString::fromStdString(line.headline).toHtmlEscaped() +
                QStringLiteral("</b>");
        if (!line.missing.empty()) {
            html += QStringLiteral(" (") + QString::fromStdString(line.missing).toHtmlEscaped() +
                    QStringLiteral(")");
        } else if (!line.parts.empty()) {
            QString parts;
            for (const std::string& part : line.parts) {
                if (!parts.isEmpty()) parts += QStringLiteral(", ");
                parts += QString::fromStdString(part).toHtmlEscaped();
            }
            html += QStringLiteral(" (") + parts + QStringLiteral(")");
        }
    }
    return html;
}

}  // namespace wavebench
