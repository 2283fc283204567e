/*
 * Turns the current coefficient views into a list of legend entries, lays the entries out at scale
 * 1 and paints them. Everything starts from entries(), which is rebuilt at each call from the
 * views, the channel filter and the first line, so nothing is cached. The text lines, the height
 * query and the painting all go through it and therefore agree on content and order. Painting
 * pairs entries with the rectangles from place() by index, and a scaled painter does the
 * enlarging, so the layout code never deals with the scale.
 */
#include "workbench/view_legend.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

#include "codec/coefficient_views.h"
#include "workbench/coefficient_view.h"

namespace wavebench {

namespace {

// The greys are the view's own (a view the user chose keeps its look); the words say what
// each means, not its number.
struct Grey {
    int level;
    const char* words;
};
// The words are stored untranslated and looked up at each use, so they follow a later change of
// language. The table's order is the order on screen.
constexpr Grey kKeptDropped[] = {
    {kKeptLevel, QT_TRANSLATE_NOOP("ViewLegend", "оставлена")},
    {kDroppedLevel, QT_TRANSLATE_NOOP("ViewLegend", "отброшена порогом")},
    {kZeroBeforeLevel, QT_TRANSLATE_NOOP("ViewLegend", "ноль ещё до порога")},
    {kAveragesLevel, QT_TRANSLATE_NOOP("ViewLegend", "средние (порог их не трогает)")},
};

constexpr int kLine = ViewLegend::kSwatchSide + 4;  // a line with a swatch
constexpr int kTextPixels = 11;
constexpr int kBar = 60;
constexpr int kGap = 6;

}  // namespace

// The views are held by reference and must outlive the legend. Nothing here listens for a changed
// view: the new one shows at the next paint.
ViewLegend::ViewLegend(const CoefficientViews& views, QWidget* parent)
    : QWidget(parent), views_(views) {
    setObjectName(QStringLiteral("ViewLegend"));
}

std::vector<ViewLegend::Swatch> ViewLegend::keptDroppedSwatches() {
    std::vector<Swatch> swatches;
    for (const Grey& grey : kKeptDropped) {
        // The context given here has to match the one in the table, or the lookup finds no
        // translation.
        swatches.push_back({QColor(grey.level, grey.level, grey.level),
                            QCoreApplication::translate("ViewLegend", grey.words)});
    }
    return swatches;
}

// With no channel set, one pane in that view is enough; with a channel set, the other panes are
// ignored.
bool ViewLegend::shows(CoefficientView view) const {
    for (Channel channel : kChannels) {
        if ((!channel_ || *channel_ == channel) && views_.view(channel) == view) return true;
    }
    return false;
}

bool ViewLegend::needed() const {
    return shows(CoefficientView::Magnitude) || shows(CoefficientView::KeptDropped);
}

void ViewLegend::setChannel(std::optional<Channel> channel) {
    channel_ = channel;
    update();
}

// The scale must be above zero, since paintEvent divides the widget's width by it.
void ViewLegend::setScale(double scale) {
    scale_ = scale;
    update();
}

void ViewLegend::setFirstLine(const QString& line) {
    firstLine_ = line;
    update();
}

// The first line comes before the test of needed(), so it appears even when no view calls for a
// legend.
std::vector<ViewLegend::Entry> ViewLegend::entries() const {
    std::vector<Entry> entries;
    if (!firstLine_.isEmpty()) entries.push_back({Entry::Plain, firstLine_});
    if (!needed()) return entries;
    if (channel_) {
        entries.push_back({Entry::Plain, tr("Вид: %1").arg(viewCaption(views_.view(*channel_)))});
    } else if (const auto common = views_.commonView()) {
        entries.push_back(
            {Entry::Plain, tr("Вид панелей коэффициентов: %1").arg(viewCaption(*common))});
    } else {
        // The panes differ, so each channel is named with its own view.
        QStringList parts;
        for (Channel channel : kChannels) {
            const auto name = channelName(channel);
            parts << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
                         QStringLiteral(": ") + viewCaption(views_.view(channel));
        }
        entries.push_back(
            {Entry::Plain,
             tr("Вид панелей коэффициентов: %1").arg(parts.join(QStringLiteral("; ")))});
    }
    // Two separate tests, because different panes can show both views at once; the legend then
    // explains both.
    if (shows(CoefficientView::Magnitude)) {
        entries.push_back({Entry::Ramp, tr("Величина: чёрный 0, белый — наибольшая |величина| "
                                           "своего квадранта; средние от наименьшего до "
                                           "наибольшего")});
    }
    if (shows(CoefficientView::KeptDropped)) {
        entries.push_back({Entry::Plain, tr("Оставленные и отброшенные (серый):")});
        for (const Swatch& swatch : keptDroppedSwatches()) {
            entries.push_back({Entry::Grey, swatch.words, swatch.colour});
        }
    }
    return entries;
}

QStringList ViewLegend::lines() const {
    QStringList lines;
    for (const Entry& entry : entries()) lines << entry.words;
    return lines;
}

// The pixel size is fixed, so text measured in place() wraps the same way when painted.
QFont ViewLegend::legendFont() const {
    QFont small = font();
    small.setPixelSize(kTextPixels);
    return small;
}

// Gives exactly one rectangle per entry, in the order of entries(), which paintEvent relies on.
// `height` is always written, so it must not be null.
std::vector<QRect> ViewLegend::place(int width, int* height) const {
    const QFontMetrics metrics(legendFont());
    const auto wrappedHeight = [&metrics](int textWidth, const QString& words) {
        return metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, words)
            .height();
    };
    std::vector<QRect> places;
    int y = 2;
    // The swatches of the four greys side by side where the legend is wide, else two or
    // one to a line; a line as high as its tallest words.
    constexpr int kSwatchColumn = 170;
    // For example, a width of 700 gives four columns of 175, 400 gives two of 200, and 300 gives
    // one.
    const int swatchColumns = width >= 4 * kSwatchColumn ? 4 : width >= 2 * kSwatchColumn ? 2 : 1;
    const int swatchWidth = width / swatchColumns;
    int column = 0;
    int rowHeight = 0;
    const auto endRow = [&] {
        y += rowHeight;
        column = 0;
        rowHeight = 0;
    };
    for (const Entry& entry : entries()) {
        if (entry.kind == Entry::Grey) {
            // In the second of four 175-pixel columns the words start at 175 + 4 + 16 + 6 = 201
            // and have 175 - 26 - 4 = 145 pixels.
            const int x = column * swatchWidth + 4 + kSwatchSide + kGap;
            const int textWidth = swatchWidth - (x - column * swatchWidth) - 4;
            const int lineHeight = std::max(kLine, wrappedHeight(textWidth, entry.words) + 4);
            places.emplace_back(x, y, textWidth, lineHeight);
            rowHeight = std::max(rowHeight, lineHeight);
            if (++column == swatchColumns) endRow();
            continue;
        }
        // Closes a part-filled row of swatches, so that a full-width entry cannot land on top of
        // it.
        if (column != 0) endRow();
        const int x = entry.kind == Entry::Ramp ? 4 + kBar + kGap : 4;
        const int lineHeight = std::max(entry.kind == Entry::Ramp ? kLine : metrics.height() + 4,
                                        wrappedHeight(width - x - 4, entry.words) + 4);
        places.emplace_back(x, y, width - x - 4, lineHeight);
        y += lineHeight;
    }
    if (column != 0) endRow();
    *height = y + 2;
    return places;
}

int ViewLegend::unscaledHeightFor(int width) const {
    int height = 0;
    place(width, &height);
    return height;
}

void ViewLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.scale(scale_, scale_);
    // The painter is scaled already: the words keep the window's size at scale 1.
    painter.setFont(legendFont());
    int height = 0;
    // Back to scale 1 for the layout: a widget 900 pixels wide at scale 2 is laid out as 450, with
    // two swatch columns.
    const int width = static_cast<int>(this->width() / scale_);
    const std::vector<Entry> all = entries();
    const std::vector<QRect> places = place(width, &height);
    const QColor text = palette().color(QPalette::WindowText);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Entry& entry = all[i];
        const QRect& at = places[i];
        if (entry.kind == Entry::Ramp) {
            const int x = 4;
            QLinearGradient ramp(x, 0, x + kBar, 0);
            ramp.setColorAt(0, Qt::black);
            ramp.setColorAt(1, Qt::white);
            // The bar stays beside the top of the entry when its words wrap, while a grey's swatch
            // is centred on the entry's height.
            const QRect bar(x, at.top() + (kLine - kSwatchSide) / 2, kBar, kSwatchSide);
            painter.fillRect(bar, ramp);
            painter.setPen(Qt::gray);
            painter.drawRect(bar);
        } else if (entry.kind == Entry::Grey) {
            // Steps back from the words by the gap and the swatch that place() left room for; the
            // two sums must change together.
            const QRect swatch(at.left() - kGap - kSwatchSide,
                               at.top() + (at.height() - kSwatchSide) / 2, kSwatchSide,
                               kSwatchSide);
            painter.fillRect(swatch, entry.swatch);
            // A frame in the text's colour, so the darkest grey stands out on any background.
            painter.setPen(text);
            // drawRect's outline reaches one pixel past the rectangle's right and bottom, so
            // moving only the left and top edges frames the swatch without covering it.
            painter.drawRect(swatch.adjusted(-1, -1, 0, 0));
        }
        painter.setPen(text);
        painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, entry.words);
    }
}

}  // namespace wavebench
