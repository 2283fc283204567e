/*
 * Turns the command line into a set of optional choices in one pass from left to right. An option
 * that is absent leaves its field unset, so the caller can tell "not asked" from a chosen value.
 * The first bad value ends the pass with a message in the error field; arguments not known here
 * are skipped without one.
 */
#include "workbench/window_options.h"

#include <QLocale>

#include "workbench/form1.h"

namespace wavebench {

ParsedWindowOptions parseWindowOptions(const QStringList& arguments) {
    ParsedWindowOptions parsed;
    WindowOptions& options = parsed.options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Accepts both "--scale=2" and "--scale 2"; the second form moves i on, so the value is
        // not read again as an option. A missing value comes back as an empty string, not as
        // nullopt, and so reaches the message for an unfit value.
        const auto value = [&](const QString& name) -> std::optional<QString> {
            if (argument.startsWith(name + QLatin1Char('='))) return argument.mid(name.size() + 1);
            if (argument != name) return std::nullopt;
            if (i + 1 >= arguments.size()) return QString();
            return arguments[++i];
        };
        if (argument == QLatin1String("--live")) {
            options.live = true;
        } else if (const auto scale = value(QStringLiteral("--scale"))) {
            if (*scale == QLatin1String("fit")) {
                options.scaleToFit = true;
                continue;
            }
            bool number = false;
            const double factor = scale->toDouble(&number);
            bool offered = false;
            // Exact comparison works, as 1, 1.5, 2 and 3 have exact binary forms; "2.0" matches 2,
            // while 1.7 is refused.
            for (double s : Form1::kScales) offered = offered || (number && factor == s);
            if (!offered) {
                parsed.error = QStringLiteral(
                                   "wavebench: масштаб «%1» не подходит: возможны 1, "
                                   "1.5, 2, 3 и fit, наибольший, что помещается на "
                                   "экране (--scale 2).")
                                   .arg(*scale);
                return parsed;
            }
            options.scale = factor;
        } else if (const auto lang = value(QStringLiteral("--lang"))) {
            if (*lang == QLatin1String("en")) {
                options.language = Language::English;
            } else if (*lang == QLatin1String("ru")) {
                options.language = Language::Russian;
            } else {
                parsed.error = QStringLiteral(
                                   "wavebench: язык «%1» не подходит: возможны en и "
                                   "ru (--lang en).")
                                   .arg(*lang);
                return parsed;
            }
        }
    }
    return parsed;
}

Language systemLanguage() {
    return QLocale::system().language() == QLocale::English ? Language::English : Language::Russian;
}

}  // namespace wavebench
