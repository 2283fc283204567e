/*
 * Builds one rich-text string from the lines figureTextLines returns in the window's language: a
 * bold heading, then a title and bold headline per line. The text of those lines is escaped piece
 * by piece before it joins the markup, so a "<" in it shows as a character instead of opening a
 * tag.
 */
#include "workbench/figures_text.h"

#include <QCoreApplication>

#include "frontend/figures/figures_table.h"
#include "workbench/window_language.h"

namespace wavebench {

QString lossFiguresHtml(const LossFigures& figures, const RebuildQuality& quality) {
    QString html = QStringLiteral("<b>") +
                   QCoreApplication::translate("PaneInspector", "Потери цикла") +
                   QStringLiteral("</b>");
    for (const FigureTextLine& line : figureTextLines({figures, quality}, windowLanguage())) {
        html += QStringLiteral("<br>") + QString::fromStdString(line.title).toHtmlEscaped() +
                QStringLiteral(": <b>") + QString::fromStdString(line.headline).toHtmlEscaped() +
                QStringLiteral("</b>");
        // A missing note takes precedence over the parts; with neither, the line ends without
        // brackets.
        if (!line.missing.empty()) {
            html += QStringLiteral(" (") + QString::fromStdString(line.missing).toHtmlEscaped() +
                    QStringLiteral(")");
        } else if (!line.parts.empty()) {
            QString parts;
            for (const std::string& part : line.parts) {
                // The separator goes before each part but the first, so "a" and "b" become "a, b".
                if (!parts.isEmpty()) parts += QStringLiteral(", ");
                parts += QString::fromStdString(part).toHtmlEscaped();
            }
            html += QStringLiteral(" (") + parts + QStringLiteral(")");
        }
    }
    return html;
}

}  // namespace wavebench
