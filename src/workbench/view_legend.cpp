/*
 * Paints a short text legend for the coefficient panes, with a grey ramp or grey swatches in front
 * of the lines that explain them. Both paintEvent and lines() take their content from entries(),
 * so the drawn words and the reported words agree. The entries are rebuilt at each call from the
 * first line and the channels' current views. In this class setScale and setFirstLine request a
 * repaint; a change of view does not do so here.
 */
#include "workbench/view_legend.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

#include "codec/coefficient_views.h"
#include "workbench/coefficient_view.h"

namespace wavebench {

namespace {

// The level is used twice, as the grey that is painted and as the number printed before the words.
// The words are a translation key, looked up when the entries are built.
struct Swatch {
    int level;
    const char* words;
};
// Painting and wording both walk this table, which keeps the squares in the same order as their
// descriptions.
constexpr Swatch kKeptDropped[] = {
    {kKeptLevel, QT_TRANSLATE_NOOP("ViewLegend", "оставлена")},
    {kDroppedLevel, QT_TRANSLATE_NOOP("ViewLegend", "отброшена порогом")},
    {kZeroBeforeLevel, QT_TRANSLATE_NOOP("ViewLegend", "0 и до порога")},
    {kAveragesLevel, QT_TRANSLATE_NOOP("ViewLegend", "средние")},
};

// One channel with the view is enough, since the channels can be set differently.
bool shows(const CoefficientViews& views, CoefficientView view) {
    for (Channel channel : kChannels) {
        if (views.view(channel) == view) return true;
    }
    return false;
}

QString chosenWords(const CoefficientViews& views) {
    QStringList parts;
    for (Channel channel : kChannels) {
        const auto name = channelName(channel);
        parts << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
                     QStringLiteral(": ") + viewCaption(views.view(channel));
    }
    // A view common to the channels is named once; otherwise the per-channel parts are joined with
    // semicolons.
    if (const auto common = views.commonView()) {
        return ViewLegend::tr("Вид панелей коэффициентов: %1").arg(viewCaption(*common));
    }
    return ViewLegend::tr("Вид панелей коэффициентов: %1").arg(parts.join(QStringLiteral("; ")));
}

}  // namespace

ViewLegend::ViewLegend(const CoefficientViews& views, QWidget* parent)
    : QWidget(parent), views_(views) {
    setObjectName(QStringLiteral("ViewLegend"));
}

// Does not consider firstLine_, so entries() can return a line even when this is false.
bool ViewLegend::needed() const {
    return shows(views_, CoefficientView::Magnitude) || shows(views_, CoefficientView::KeptDropped);
}

void ViewLegend::setScale(double scale) {
    scale_ = scale;
    update();
}

void ViewLegend::setFirstLine(const QString& line) {
    firstLine_ = line;
    update();
}

std::vector<ViewLegend::Entry> ViewLegend::entries() const {
    std::vector<Entry> entries;
    if (!firstLine_.isEmpty()) entries.push_back({Entry::Plain, firstLine_});
    if (!needed()) return entries;
    entries.push_back({Entry::Plain, chosenWords(views_)});
    if (shows(views_, CoefficientView::Magnitude)) {
        entries.push_back({Entry::Ramp, tr("Величина: чёрный 0, белый — наибольшая |величина| "
                                           "своего квадранта; средние от наименьшего до "
                                           "наибольшего")});
    }
    if (shows(views_, CoefficientView::KeptDropped)) {
        QStringList swatches;
        for (const Swatch& swatch : kKeptDropped) {
            // The number is the painted grey level itself, so a reader can compare it with a
            // pixel's reading.
            swatches << QStringLiteral("%1 %2")
                            .arg(swatch.level)
                            .arg(QCoreApplication::translate("ViewLegend", swatch.words));
        }
        entries.push_back(
            {Entry::Greys,
             tr("Оставленные и отброшенные (серый): %1").arg(swatches.join(QStringLiteral(", ")))});
    }
    return entries;
}

QStringList ViewLegend::lines() const {
    QStringList lines;
    for (const Entry& entry : entries()) lines << entry.words;
    return lines;
}

void ViewLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.scale(scale_, scale_);
    // The painter is scaled already: the words keep the window's size at scale 1.
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    constexpr int kLine = 14;
    constexpr int kBar = 60;
    int y = 0;
    for (const Entry& entry : entries()) {
        int x = 4;
        if (entry.kind == Entry::Ramp) {
            // The gradient spans exactly the bar, black at x and white at x + kBar. With x at 4,
            // the text then starts at 4 + 60 + 6 = 70.
            QLinearGradient ramp(x, 0, x + kBar, 0);
            ramp.setColorAt(0, Qt::black);
            ramp.setColorAt(1, Qt::white);
            painter.fillRect(x, y + 2, kBar, kLine - 4, ramp);
            painter.setPen(Qt::gray);
            painter.drawRect(x, y + 2, kBar, kLine - 4);
            x += kBar + 6;
        } else if (entry.kind == Entry::Greys) {
            for (const Swatch& swatch : kKeptDropped) {
                painter.fillRect(x, y + 2, kLine - 4, kLine - 4,
                                 QColor(swatch.level, swatch.level, swatch.level));
                // Squares 10 wide advance by 12, leaving a gap of 2: the four start at 4, 16, 28
                // and 40, and the text at 52 + 4 = 56.
                x += kLine - 2;
            }
            x += 4;
        }
        // Set again for each entry, because the ramp's outline leaves the pen grey.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x, y, width(), kLine), Qt::AlignLeft | Qt::AlignVCenter,
                         entry.words);
        // Steps are in unscaled units: lines start at 0, 14, 28, and at scale 2 each takes 28
        // widget pixels.
        y += kLine;
    }
}

}  // namespace wavebench
