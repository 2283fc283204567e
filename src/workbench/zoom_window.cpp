/*
 * Shows one picture at a time with its title and caption, chosen by a pane, a mode list and a zoom
 * factor. A change of any of these, or of language or scale, ends in refresh, which drops the
 * stored comparisons, gets an image from a pane view, the difference or a draw method, enlarges it
 * and fills the labels. A draw method with nothing to show returns a null image and puts the
 * reason in the caption. The comparisons stay in members so that callers can read what is on show.
 * Mode values are cast to and from list indexes, so both must keep the same order.
 */
#include "workbench/zoom_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

#include "frontend/figures/figures_table.h"
#include "frontend/layout/pane_reading.h"
#include "frontend/lesson/difference_picture.h"
#include "frontend/lesson/subband_histogram.h"
#include "libjpeg/libjpeg_missing.h"
#include "pictures/image_bridge.h"
#include "workbench/pane_view.h"
#include "workbench/popup_scale.h"
#include "workbench/view_legend.h"
#include "workbench/window_language.h"

namespace wavebench {

namespace {

// The histogram sizes are in unscaled pixels. A cell is 3 * 64 + 12 = 204 wide, and its 96 of
// height hold a 14 pixel title, 60 of bars and a 14 pixel line below them.
constexpr int kBins = 64;
constexpr int kBinWidth = 3;
constexpr int kCellWidth = kBinWidth * kBins + 12;
constexpr int kCellHeight = 96;
constexpr int kBarsHeight = 60;
constexpr int kColumns = 3;  // right-hand, lower, diagonal of one level a row
constexpr int kBesideGap = 4;

// The length is passed along because a string_view need not end in a zero byte.
QString latin(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One of the figures table's columns of a file, as the window shows it.
QString shown(std::string_view column, const FigureInputs& inputs, Language language) {
    // The column is dereferenced unchecked, so the name must be one the figures table has.
    const FigureColumn& c = *figureColumn(column);
    return utf8(shownFigure(c.value(inputs), c.unit, language));
}

}  // namespace

// Builds the widgets, then sizes, connects and words them. The first refresh already runs in here
// and reads the view of Picture1, so that view must exist before the window is made.
ZoomWindow::ZoomWindow(const Workbench& bench, const std::array<PaneView*, kPaneCount>& views,
                       const CoefficientViews& coefficientViews, QWidget* parent)
    : QWidget(parent, Qt::Window), bench_(bench), views_(views) {
    setObjectName(QStringLiteral("ZoomWindow"));
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("ZoomMode"));
    // One blank item for each Mode, in its order; retranslate fills in the words. Adding them
    // selects the first, Zoom.
    mode_->addItems({QString(), QString(), QString(), QString(), QString()});
    if (!realFilesBuilt()) {
        // The window's own build has no zstd or libjpeg: the choice stays, greyed, saying so.
        if (auto* model = qobject_cast<QStandardItemModel*>(mode_->model())) {
            model->item(static_cast<int>(Mode::BesideJpeg))->setEnabled(false);
            model->item(static_cast<int>(Mode::BesideLab))->setEnabled(false);
        }
    }
    zoom_ = new QSpinBox(this);
    zoom_->setObjectName(QStringLiteral("ZoomFactor"));
    zoom_->setRange(1, 16);
    zoom_->setValue(4);
    zoom_->setSuffix(QStringLiteral(" x"));
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("ZoomPicture"));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(picture_);
    // The label fills the whole viewport when the picture is smaller, which is why it is aligned
    // to the top left.
    scroll->setWidgetResizable(true);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("ZoomCaption"));
    caption_->setWordWrap(true);
    // The caption can carry an exception's text, which must not be read as markup.
    caption_->setTextFormat(Qt::PlainText);
    legend_ = new ViewLegend(coefficientViews, this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(mode_);
    controls->addWidget(zoom_);
    controls->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(scroll, 1);
    layout->addWidget(caption_);
    layout->addWidget(legend_);
    // Calls refresh, so it has to come after every widget that refresh touches has been made.
    rescale();

    // Connected only now, so that filling the list and setting the first factor above did not call
    // refresh on widgets not yet made.
    connect(mode_, &QComboBox::currentIndexChanged, this, &ZoomWindow::refresh);
    connect(zoom_, &QSpinBox::valueChanged, this, &ZoomWindow::refresh);
    retranslate();
}

void ZoomWindow::setPane(PaneId id) {
    id_ = id;
    refresh();
}

// Redraws through the list's signal, which comes only when the index changes: choosing the current
// mode again draws nothing.
void ZoomWindow::setMode(Mode mode) {
    mode_->setCurrentIndex(static_cast<int>(mode));
}

// The spin box holds the factor within 1..16, so 20 becomes 16; as with the mode, only a changed
// value redraws.
void ZoomWindow::setZoom(int factor) {
    zoom_->setValue(factor);
}

QString ZoomWindow::captionText() const {
    return caption_->text();
}

void ZoomWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Ends in refresh because the title, the caption and the figures in it are worded there and not
// kept apart from their language.
void ZoomWindow::retranslate() {
    mode_->setItemText(0, tr("Увеличение"));
    mode_->setItemText(1, tr("Разность с исходным"));
    mode_->setItemText(2, tr("Гистограммы поддиапазонов"));
    mode_->setItemText(3, realFilesBuilt()
                              ? tr("Рядом с JPEG того же размера файла")
                              : tr("Рядом с JPEG — нет в этой сборке (без библиотек zstd и JPEG)"));
    mode_->setItemText(4, realFilesBuilt() ? tr("Рядом с лабораторией и JPEG")
                                           : tr("Лаборатория — нет в этой сборке"));
    refresh();
}

void ZoomWindow::rescale() {
    // Never past its screen: what does not fit scrolls.
    QSize size(popupScaled(kColumns * kCellWidth + 40), popupScaled(640));
    // The title bar lies outside the widget's own size, so room for it is taken off the screen's
    // free height.
    if (const QScreen* on = screen()) {
        size = size.boundedTo(on->availableGeometry().size() - QSize(0, kTitleBarGuess));
    }
    resize(size);
    // Set before refresh, which asks the legend for its height at this scale.
    legend_->setScale(popupScale());
    refresh();
}

void ZoomWindow::refresh() {
    // A list without a selection gives -1, which is taken as Zoom.
    const auto mode = static_cast<Mode>(std::max(0, mode_->currentIndex()));
    const int factor = zoom_->value();
    // Histograms have a size of their own, so the factor would change nothing there.
    zoom_->setEnabled(mode != Mode::Histograms);
    const QString pane = latin(paneName(id_));
    // Named by what it shows now, not by the pane it was first opened for.
    switch (mode) {
        case Mode::Zoom:
            setWindowTitle(tr("%1: увеличение").arg(pane));
            break;
        case Mode::Difference:
            setWindowTitle(tr("Разность PictureF и Picture1"));
            break;
        case Mode::Histograms:
            setWindowTitle(tr("%1: гистограммы поддиапазонов").arg(pane));
            break;
        case Mode::BesideJpeg:
            setWindowTitle(tr("PictureF рядом с JPEG"));
            break;
        case Mode::BesideLab:
            setWindowTitle(tr("PictureF рядом с лабораторией кодеков и JPEG"));
            break;
    }
    // Stays empty unless the pane is one of the three coefficient panes.
    std::optional<Channel> channel;
    for (Channel c : kChannels) {
        if (coefficientPane(c) == id_) channel = c;
    }
    legend_->setChannel(channel);
    legend_->setVisible(mode == Mode::Zoom && channel && legend_->needed());
    // isVisibleTo asks whether the legend would show once the window does; isVisible would be
    // false while the window is still hidden, as during construction, and the height would not be
    // set.
    if (legend_->isVisibleTo(this)) {
        // The legend answers in unscaled units: its width is divided by the scale, and the height
        // it gives for that is scaled up again. At scale 2 a width of 1304 is asked about as 652.
        legend_->setFixedHeight(popupScaled(legend_->unscaledHeightFor(
            static_cast<int>(std::lround(legend_->width() / popupScale())))));
    }
    QString caption;
    QImage image;
    // Both go before the mode is looked at, so a comparison is present only when the current mode
    // has just made it; one that fails leaves none behind. References from jpegBeside and
    // labBeside therefore do not keep their content past a refresh.
    jpeg_.reset();
    lab_.reset();
    switch (mode) {
        case Mode::Zoom: {
            image = views_[static_cast<std::size_t>(id_)]->image();
            // %n takes the factor and picks the plural form, while %1 is left for the pane's name.
            caption = tr("%1, как показана, в %n раз крупнее", nullptr, factor).arg(pane);
            break;
        }
        case Mode::Difference: {
            // Without a restore since the last transform PictureF does not belong to the present
            // coefficients, so no difference is taken and the image stays null.
            if (!bench_.cycle.picture || !bench_.cycle.restoredSinceTransform) {
                caption =
                    tr("Разности нет: после загрузки и преобразования ещё не было "
                       "восстановления.");
                break;
            }
            const DifferencePicture diff =
                differencePicture(bench_.panes[PaneId::Picture1], bench_.panes[PaneId::PictureF]);
            image = imageFromPane(diff.pane);
            // Here %n is the amplification that differencePicture chose, not the zoom factor; the
            // three largest differences are given before amplification.
            caption = tr("|PictureF − Picture1| по цветам, усилено в %n раз; наибольшая "
                         "разность: R %1, G %2, B %3",
                         nullptr, diff.factor)
                          .arg(diff.largest[0])
                          .arg(diff.largest[1])
                          .arg(diff.largest[2]);
            break;
        }
        case Mode::Histograms:
            image = drawHistograms(caption);
            break;
        case Mode::BesideJpeg:
            image = drawJpegBeside(caption);
            break;
        case Mode::BesideLab:
            image = drawLabBeside(caption);
            break;
    }
    // Histograms are already drawn at the window's scale, and enlarging them here would apply it
    // twice. A null image skips this step and clears the picture label below.
    if (mode != Mode::Histograms && !image.isNull()) {
        // Nearest neighbour: every shown pixel stays one colour. The factor is of the pane
        // as the window shows it, so at a projector scale it grows by the scale too.
        const int shownFactor = std::max(1, popupScaled(factor));
        image =
            image.scaled(image.size() * shownFactor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    picture_->setPixmap(QPixmap::fromImage(image));
    caption_->setText(caption);
}

// Has the layer code Picture1's corner as JPEG, keeps the result in jpeg_ and draws it to the
// right of PictureF. The caption is filled on each path, also when a null image is returned.
QImage ZoomWindow::drawJpegBeside(QString& caption) {
    // Greying the list item does not stop setMode from choosing it, so the build is asked here
    // too.
    if (!realFilesBuilt()) {
        caption =
            tr("В этой сборке нет файла коэффициентов и JPEG: она собрана без библиотек "
               "zstd и JPEG (WAVEBENCH_CODECS выключен).");
        return {};
    }
    const Language language = windowLanguage();
    // Asked before any coding: the figures below need a finished cycle, and the gap's words tell
    // the user which step is lacking.
    if (const FiguresGap gap = rebuildGap(bench_); gap != FiguresGap::None) {
        caption = tr("Сравнивать не с чем: %1. Нужен полный цикл: загрузка, разделение, YCbCr, "
                     "преобразование, восстановление.")
                      .arg(utf8(gapWords(gap, language)));
        return {};
    }
    try {
        // If the call throws, emplace is never reached and jpeg_ stays empty, as refresh left it.
        jpeg_.emplace(jpegBesideCycle(bench_));
    } catch (const LibJpegMissing&) {
        caption =
            tr("JPEG не получился: не удаётся загрузить библиотеку JPEG (libjpeg.so.62). "
               "Нужен пакет libjpeg62-turbo.");
        return {};
    } catch (const std::exception& e) {
        caption = tr("JPEG не получился: %1").arg(QString::fromStdString(e.what()));
        return {};
    }
    const LossFigures loss = lossFigures(bench_);
    const RebuildQuality quality = rebuildQuality(bench_);
    // Both sets share the loss and quality of the cycle and differ only in the file figures, so
    // one table column can be asked of either file. They point into jpeg_, which must not be reset
    // while they are in use.
    const FigureInputs ours{loss, quality, &jpeg_->ours.figures};
    const FigureInputs jpeg{loss, quality, &jpeg_->jpeg};

    const QImage left = imageFromPane(bench_.panes[PaneId::PictureF]);
    const QImage right = imageFromPane(jpeg_->decoded);
    // The gap keeps the white of the fill, since neither picture is painted there; two pictures
    // 128 wide give 128 + 4 + 128 = 260.
    QImage image(left.width() + kBesideGap + right.width(), std::max(left.height(), right.height()),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + kBesideGap, 0, right);
    painter.end();

    caption = tr("Слева PictureF, справа угол Picture1 в JPEG с качеством %1, закодированный после "
                 "ограничения уровней 16..234, как их ограничивает разделение на RGB перед нашим "
                 "кодеком.")
                  .arg(jpeg_->quality);
    caption += QLatin1Char(' ');
    caption += jpeg_->fits ? tr("Это наибольшее качество, при котором файл JPEG не больше нашего.")
                           : tr("Даже при качестве 1 файл JPEG больше нашего.");
    caption += QLatin1Char('\n');
    // The byte counts choose the plural of "байт"; the figures are shown as the table shows them.
    const auto bytes = [](const FigureInputs& inputs) {
        return static_cast<int>(figureColumn("file_bytes")->value(inputs));
    };
    const auto decibels = [&](double value) {
        return utf8(shownFigure(value, FigureUnit::Decibels, language));
    };
    // Both against the same reference, the limited source: the coding's own loss.
    caption +=
        tr("Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель; PSNR изображения "
           "из файла к ограниченному исходному %3.",
           nullptr, bytes(ours))
            .arg(shown("file_bytes", ours, language), shown("file_bits_per_pixel", ours, language),
                 decibels(jpeg_->oursLimitedPsnr));
    caption += QLatin1Char('\n');
    caption +=
        tr("JPEG: %1 байт, %2 бит на цветной пиксель; PSNR к ограниченному исходному %3.", nullptr,
           bytes(jpeg))
            .arg(shown("file_bytes", jpeg, language), shown("file_bits_per_pixel", jpeg, language),
                 decibels(jpeg_->jpegLimitedPsnr));
    caption += QLatin1Char('\n');
    // The last line changes the reference to Picture1 itself, so these figures also contain the
    // loss from limiting the levels, whose own PSNR is given first.
    caption += tr("Само ограничение 16..234 — PSNR %1 к Picture1; с ним к Picture1 наш файл %2, "
                  "JPEG %3.")
                   .arg(decibels(jpeg_->rangeLimitPsnr), shown("file_psnr_overall", ours, language),
                        shown("file_psnr_overall", jpeg, language));
    return image;
}

// Draws a cell for each subband: title, bars, axis, threshold marks and the reach of the axis. An
// empty list from subbandHistograms means that the pane has no current coefficients.
QImage ZoomWindow::drawHistograms(QString& caption) const {
    const std::vector<SubbandHistogram> histograms = subbandHistograms(bench_, id_, kBins);
    if (histograms.empty()) {
        caption =
            tr("Гистограммы есть у панели коэффициентов, пока она показывает последнее "
               "преобразование.");
        return {};
    }
    const Language language = windowLanguage();
    // The averages alone in the first row, then one level a row, coarsest first.
    const int rows = 1 + static_cast<int>((histograms.size() - 1 + kColumns - 1) / kColumns);
    // Drawn at the projector scale, the painter scaled: the histograms grow with the words.
    const double scale = popupScale();
    // Four levels give 1 + 4 * 3 = 13 histograms and so 1 + (12 + 2) / 3 = 5 rows: 612 x 480 at
    // scale 1.
    QImage image(popupScaled(kColumns * kCellWidth), popupScaled(rows * kCellHeight),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    QFont small = painter.font();
    small.setPixelSize(10);
    painter.setFont(small);
    for (std::size_t i = 0; i < histograms.size(); ++i) {
        const SubbandHistogram& h = histograms[i];
        // Cells are counted without the averages, which have the first row to themselves. For i =
        // 5 the cell is 4: column 1, so left is 204, and row 2, so top is 192.
        const int cell = i == 0 ? 0 : static_cast<int>(i - 1);
        const int left = i == 0 ? 0 : (cell % kColumns) * kCellWidth;
        const int top = i == 0 ? 0 : (1 + cell / kColumns) * kCellHeight;
        const int base = top + 14 + kBarsHeight;
        // At least 1, since it divides the counts below.
        const int highest = std::max(1, *std::max_element(h.counts.begin(), h.counts.end()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(80, 80, 80));
        for (int b = 0; b < kBins; ++b) {
            // A square-root height, so a few large values do not flatten the rest.
            const double share =
                std::sqrt(static_cast<double>(h.counts[static_cast<std::size_t>(b)]) / highest);
            // A bin with a quarter of the highest count has the share 0.5 and gets a bar of 30 of
            // the 60 pixels.
            const int bar = static_cast<int>(share * kBarsHeight + 0.5);
            // With no pen the rectangle is exactly kBinWidth wide; an outline would add a pixel
            // and run into the next bar.
            painter.drawRect(left + 4 + kBinWidth * b, base - bar, kBinWidth, bar);
        }
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(left + 4, base, left + 4 + kBinWidth * kBins, base);
        // The averages are not thresholded and get no marks; a reach of 0 would divide by zero in
        // the mark's place.
        if (h.place.quadrant != Quadrant::Averages && h.reach > 0.0f) {
            // The threshold's marks at -t and +t; what lies strictly between is dropped.
            painter.setPen(QColor(220, 0, 0));
            for (int sign : {-1, 1}) {
                // Maps -reach..+reach onto 0..64 bins. With a threshold of 10 and a reach of 40
                // the marks fall at bins 24 and 40, which is 72 and 120 pixels along the axis.
                const double at = (sign * h.threshold + h.reach) / (2.0 * h.reach) * kBins;
                // A threshold beyond the reach would put its mark outside the axis.
                if (at < 0.0 || at > kBins) continue;
                const int x = left + 4 + static_cast<int>(kBinWidth * at);
                painter.drawLine(x, top + 14, x, base);
            }
        }
        painter.setPen(Qt::black);
        const std::string words =
            language == Language::English ? placeWordsEnglish(h.place) : placeWords(h.place);
        QString title = QString::fromStdString(words);
        // Drops what follows the first " (" so that the place's name fits the cell; a name without
        // it is kept whole.
        title =
            title.left(title.indexOf(QLatin1String(" (")) < 0 ? title.size()
                                                              : title.indexOf(QLatin1String(" (")));
        painter.drawText(QRect(left + 2, top, kCellWidth - 4, 14), Qt::AlignLeft, title);
        QString reach = QStringLiteral("±%1").arg(QString::fromStdString(shortestDecimal(h.reach)));
        // No marks to draw when the threshold lies beyond every value: all of it goes.
        if (h.place.quadrant != Quadrant::Averages && h.reach < static_cast<float>(h.threshold)) {
            // Strictly less, because a value equal to the threshold is kept: with a reach of 10
            // and a threshold of 10 the largest value survives.
            reach += tr(": всё меньше порога");
        }
        painter.drawText(QRect(left + 2, base + 1, kCellWidth - 4, 14), Qt::AlignLeft, reach);
    }
    painter.end();
    // One threshold is quoted for the whole pane. It is read from the last histogram, since the
    // first is the averages, which the threshold does not touch.
    caption = tr("%1: значения каждого поддиапазона до порога (по оси: от −наибольшей до "
                 "+наибольшей |величины|, высота — корень из числа); красные линии — порог %2: "
                 "всё между ними отброшено")
                  .arg(latin(paneName(id_)))
                  .arg(histograms.back().threshold);
    return image;
}

namespace {

// The pictures left to right, kBesideGap apart on white.
QImage sideBySide(std::initializer_list<QImage> pictures) {
    // Starts one gap short, since each picture adds a gap and n pictures have only n - 1 between
    // them: three 128 wide give -4 + 3 * 132 = 392. The list must hold at least one picture.
    int width = -kBesideGap;
    int height = 0;
    for (const QImage& picture : pictures) {
        width += picture.width() + kBesideGap;
        height = std::max(height, picture.height());
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int left = 0;
    for (const QImage& picture : pictures) {
        painter.drawImage(left, 0, picture);
        left += picture.width() + kBesideGap;
    }
    return image;
}

}  // namespace

// Works as drawJpegBeside does, with the lab's picture in the middle. The result goes to lab_,
// which carries its own JPEG comparison, so jpeg_ stays empty in this mode.
QImage ZoomWindow::drawLabBeside(QString& caption) {
    if (!realFilesBuilt()) {
        caption =
            tr("Рядом с лабораторией сравнивать не с чем: в этой сборке нет файла "
               "коэффициентов и JPEG, она собрана без библиотек zstd и JPEG "
               "(WAVEBENCH_CODECS выключен).");
        return {};
    }
    const Language language = windowLanguage();
    if (const FiguresGap gap = rebuildGap(bench_); gap != FiguresGap::None) {
        caption = tr("С лабораторией сравнивать не с чем: %1. Нужен полный цикл: загрузка, "
                     "разделение, YCbCr, преобразование, восстановление.")
                      .arg(utf8(gapWords(gap, language)));
        return {};
    }
    try {
        // Like the JPEG mode's: a throw leaves lab_ empty, and a missing library is caught first
        // to get its own words.
        lab_.emplace(labBesideCycle(bench_));
    } catch (const LibJpegMissing&) {
        caption =
            tr("Сравнение с лабораторией не получилось: не удаётся загрузить библиотеку "
               "JPEG (libjpeg.so.62). Нужен пакет libjpeg62-turbo.");
        return {};
    } catch (const std::exception& e) {
        caption =
            tr("Сравнение с лабораторией не получилось: %1").arg(QString::fromStdString(e.what()));
        return {};
    }
    const LossFigures loss = lossFigures(bench_);
    const RebuildQuality quality = rebuildQuality(bench_);
    // Three files measured against one cycle: ours, the lab's and the JPEG. All three point into
    // lab_, so it must outlive them.
    const FigureInputs ours{loss, quality, &lab_->jpeg.ours.figures};
    const FigureInputs labFile{loss, quality, &lab_->lab.figures};
    const FigureInputs jpeg{loss, quality, &lab_->jpeg.jpeg};
    const QImage image =
        sideBySide({imageFromPane(bench_.panes[PaneId::PictureF]), imageFromPane(lab_->lab.decoded),
                    imageFromPane(lab_->jpeg.decoded)});

    caption = tr("Слева PictureF, в середине угол Picture1 из лаборатории кодеков (%1: "
                 "мёртвая зона, веса уровней, вейвлет 9/7, YCbCr полного диапазона 4:2:0, "
                 "контекстный арифметический кодер), справа он же в JPEG, закодированный "
                 "после ограничения уровней 16..234, как в режиме рядом с JPEG. Размер файла "
                 "лаборатории подобран её управлением скоростью, качество JPEG — наибольшее, "
                 "при котором файл не больше нашего.")
                  .arg(latin(kLabShownOptions));
    // The caption above says that the files were fitted to our size; the two notes that follow
    // take that back for a file that could not be made small enough.
    if (!lab_->lab.fits) {
        caption += QLatin1Char(' ');
        caption += tr("Даже при самом грубом шаге файл лаборатории больше нашего.");
    }
    if (!lab_->jpeg.fits) {
        caption += QLatin1Char(' ');
        caption += tr("JPEG и при качестве 1 больше нашего файла.");
    }
    caption += QLatin1Char('\n');
    const auto bytes = [](const FigureInputs& inputs) {
        return static_cast<int>(figureColumn("file_bytes")->value(inputs));
    };
    // The three figures go in with one call, which takes the three lowest markers, %1 to %3. A
    // pattern's %4 is left for the arg that follows, although it stands first in the Russian text.
    // PSNR here is the table's overall figure, not the one against the limited source that the
    // JPEG mode gives first.
    const auto line = [&](const QString& pattern, const FigureInputs& inputs) {
        return pattern.arg(shown("file_bytes", inputs, language),
                           shown("file_bits_per_pixel", inputs, language),
                           shown("file_psnr_overall", inputs, language));
    };
    caption += line(tr("Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель, PSNR %3.",
                       nullptr, bytes(ours)),
                    ours);
    caption += QLatin1Char('\n');
    // The step as the file holds it, in single precision.
    caption += line(tr("Лаборатория с шагом %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.",
                       nullptr, bytes(labFile)),
                    labFile)
                   .arg(utf8(shortestDecimal(static_cast<float>(lab_->lab.config.step))));
    caption += QLatin1Char('\n');
    caption += line(tr("JPEG с качеством %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.", nullptr,
                       bytes(jpeg)),
                    jpeg)
                   .arg(lab_->jpeg.quality);
    return image;
}

}  // namespace wavebench
