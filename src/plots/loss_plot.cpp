#include "plots/loss_plot.h"

#include "frontend/sweep/rd_curves.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace wavebench {

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 640;
// Plot area; the legend takes the band on the right.
constexpr int kLeft = 80;
constexpr int kRight = kWidth - 280;
constexpr int kTop = 50;
constexpr int kBottom = kHeight - 70;
// Exact rebuilds sit on their own line above the finite range, like a broken axis.
constexpr int kInfinityY = kTop + 12;
constexpr int kFiniteTop = kTop + 40;

// Ten colours that stay apart from each other, also for most colour-blind readers.
const QColor kPalette[] = {
    QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),   QColor(214, 39, 40),
    QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127),
    QColor(188, 189, 34),  QColor(23, 190, 207),
};
constexpr int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

struct Point {
    double x;
    double psnr;
};

struct Curve {
    QString label;
    std::vector<Point> points;
    bool mean = false;
    // With real files: the codec's place in the palette, each picture's curve faint and
    // left out of the legend, and the setting beside each point of the mean.
    int palette = -1;
    bool faint = false;
    std::vector<QString> pointLabels;
};

// Left to right; at one x the better PSNR first.
void sortPoints(Curve& curve) {
    std::stable_sort(curve.points.begin(), curve.points.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.psnr > b.psnr);
    });
}

// What the x axis shows of a row.
double xOfRow(const PlotRow& row, SweepPlot plot) {
    return plot == SweepPlot::Rate ? row.bitsPerColourPixel : row.zeroedPercent;
}

std::vector<Curve> curvesOf(const std::vector<PlotRow>& rows, SweepPlot plot) {
    std::map<std::size_t, Curve> byPicture;  // keyed by list position: the order of the CSV
    for (const PlotRow& row : rows) {
        Curve& curve = byPicture[row.pictureIndex];
        if (curve.points.empty()) {
            curve.label =
                QString::fromStdString(std::filesystem::path(row.picture).filename().string());
        }
        curve.points.push_back({xOfRow(row, plot), row.psnr});
    }
    std::vector<Curve> curves;
    for (auto& [index, curve] : byPicture) {
        sortPoints(curve);
        curves.push_back(std::move(curve));
    }
    return curves;
}

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Per codec in the order of the rows, a faint curve per picture and their mean
// (codecRdCurves), its points named by their settings.
std::vector<Curve> codecCurves(const std::vector<PlotRow>& rows, SweepPlot plot) {
    std::vector<Curve> curves;
    const std::vector<CodecRdCurves> codecs = codecRdCurves(rows, plot);
    for (std::size_t c = 0; c < codecs.size(); ++c) {
        const int palette = static_cast<int>(c);
        for (const PictureRdCurve& picture : codecs[c].pictures) {
            Curve curve{qText(picture.picture), {}, false, palette, true, {}};
            for (const RdCurvePoint& p : picture.points) curve.points.push_back({p.x, p.psnr});
            curves.push_back(std::move(curve));
        }
    }
    for (std::size_t c = 0; c < codecs.size(); ++c) {
        Curve curve{QString::fromStdString(curveName(codecs[c])),
                    {},
                    false,
                    static_cast<int>(c),
                    false,
                    {}};
        for (const RdCurvePoint& p : codecs[c].mean) {
            curve.points.push_back({p.x, p.psnr});
            curve.pointLabels.push_back(QString::fromStdString(settingLabel(p.setting)));
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

// Per setting, the mean over the pictures of x and of the PSNR in dB, an exact rebuild
// counted as psnrInMean counts it. Nothing for fewer than two pictures.
std::optional<Curve> meanCurve(const std::vector<PlotRow>& rows, std::size_t pictures,
                               SweepPlot plot) {
    if (pictures < 2) return std::nullopt;
    struct Sum {
        double x = 0.0, psnr = 0.0;
        std::size_t n = 0;
    };
    std::map<std::pair<std::array<int, 3>, std::array<int, 3>>, Sum> bySetting;
    for (const PlotRow& row : rows) {
        Sum& sum = bySetting[{row.setting.thresholds, row.setting.counts}];
        sum.x += xOfRow(row, plot);
        sum.psnr += psnrInMean(row.psnr);
        ++sum.n;
    }
    Curve curve{QStringLiteral("mean of %1 pictures").arg(pictures), {}, true, -1, false, {}};
    for (const auto& [setting, sum] : bySetting) {
        const auto n = static_cast<double>(sum.n);
        curve.points.push_back({sum.x / n, sum.psnr / n});
    }
    sortPoints(curve);
    return curve;
}

struct Range {
    double low, high, step;
};

// 0 up to a whole number of steps past the largest value, in about ten steps.
Range xRange(const std::vector<Curve>& curves, SweepPlot plot) {
    if (plot == SweepPlot::Zeroed) return {0.0, 100.0, 10.0};
    double high = 0.0;
    for (const Curve& curve : curves) {
        for (const Point& point : curve.points) high = std::max(high, point.x);
    }
    for (double step : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        if (high <= 10 * step) return {0.0, std::max(step, std::ceil(high / step) * step), step};
    }
    return {0.0, 24.0, 4.0};
}

// Whole multiples of 5 dB (10 dB for a wide range) around the finite values.
Range psnrRange(const std::vector<Curve>& curves) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Curve& curve : curves) {
        for (const Point& point : curve.points) {
            if (!std::isfinite(point.psnr)) continue;
            low = std::min(low, point.psnr);
            high = std::max(high, point.psnr);
        }
    }
    if (!std::isfinite(low)) return {0.0, 60.0, 10.0};
    const double step = high - low > 60.0 ? 10.0 : 5.0;
    Range range{std::floor(low / step) * step, std::ceil(high / step) * step, step};
    if (range.high <= range.low) range.high = range.low + step;
    return range;
}

QFont font(int pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Where a value lands in the image: x across the plot area, PSNR up it, with an exact
// rebuild on its own line above.
struct Axes {
    Range x, psnr;
    double xOf(double value) const {
        return kLeft + (value - x.low) / (x.high - x.low) * (kRight - kLeft);
    }
    double yOf(double value) const {
        if (std::isinf(value) && value > 0) return static_cast<double>(kInfinityY);
        return kBottom - (value - psnr.low) / (psnr.high - psnr.low) * (kBottom - kFiniteTop);
    }
};

// Grid and tick labels, the line of exact rebuilds and the frame.
void drawGrid(QPainter& painter, const Axes& axes) {
    painter.setFont(font(12));
    const QFontMetrics metrics(painter.font());
    for (double tick = axes.x.low; tick <= axes.x.high + 1e-9; tick += axes.x.step) {
        const double x = axes.xOf(tick);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(x, kFiniteTop), QPointF(x, kBottom));
        painter.setPen(Qt::black);
        const QString text = QString::number(tick);
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2.0, kBottom + 18), text);
    }
    for (double db = axes.psnr.low; db <= axes.psnr.high + 1e-9; db += axes.psnr.step) {
        const double y = axes.yOf(db);
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(kLeft, y), QPointF(kRight, y));
        painter.setPen(Qt::black);
        const QString text = QString::number(db, 'f', 0);
        painter.drawText(QPointF(kLeft - 8 - metrics.horizontalAdvance(text), y + 4), text);
    }
    painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    painter.drawLine(QPointF(kLeft, kInfinityY), QPointF(kRight, kInfinityY));
    painter.setPen(Qt::black);
    painter.drawText(
        QPointF(kLeft - 8 - metrics.horizontalAdvance(QStringLiteral("inf")), kInfinityY + 4),
        QStringLiteral("inf"));
    painter.drawRect(QRectF(kLeft, kFiniteTop, kRight - kLeft, kBottom - kFiniteTop));
}

// Axis captions and title.
void drawCaptions(QPainter& painter, SweepPlot plot, bool byCodec) {
    painter.setFont(font(13));
    const QString xCaption =
        plot == SweepPlot::Zeroed
            ? QStringLiteral("detail coefficients set to zero, all three channels (%)")
        : byCodec ? QStringLiteral(
                        "bits per colour pixel of the real file, over the picture's own pixels "
                        "(24 uncompressed)")
                  : QStringLiteral(
                        "bits per pixel: entropy of the coefficients, all three channels "
                        "(24 uncompressed)");
    painter.drawText(QRectF(kLeft, kBottom + 28, kRight - kLeft, 24), Qt::AlignCenter, xCaption);
    painter.save();
    painter.translate(22, (kFiniteTop + kBottom) / 2.0);
    painter.rotate(-90);
    painter.drawText(QRectF(-200, -12, 400, 24), Qt::AlignCenter,
                     byCodec ? QStringLiteral("PSNR of the picture decoded from the file (dB)")
                             : QStringLiteral("PSNR of PictureF, overall (dB)"));
    painter.restore();
    painter.setFont(font(15, true));
    painter.drawText(QRectF(kLeft, 10, kRight - kLeft, 26), Qt::AlignCenter,
                     plot == SweepPlot::Rate ? QStringLiteral("Rate and distortion")
                                             : QStringLiteral("Loss against zeroed coefficients"));
    painter.setFont(font(11));
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRectF(kLeft + 6, kInfinityY - 16, kRight - kLeft, 14), Qt::AlignLeft,
                     QStringLiteral("exact rebuild (PSNR inf)"));
    if (byCodec) {
        // What each codec is charged for, and how a mean takes an exact picture.
        painter.drawText(QRectF(kRight + 24, kBottom + 10, kWidth - kRight - 30, 56),
                         Qt::AlignLeft | Qt::TextWordWrap,
                         QStringLiteral("thin: each picture; thick: the mean over the pictures "
                                        "per setting (an exact picture counted as %1 dB). "
                                        "Every codec codes and is charged for the same pixels.")
                             .arg(kExactPsnrInMean, 0, 'f', 2));
    }
}

void drawNoPictureNote(QPainter& painter) {
    painter.setFont(font(14));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(kLeft, kFiniteTop, kRight - kLeft, kBottom - kFiniteTop),
                     Qt::AlignCenter, QStringLiteral("no readable picture"));
}

// After ten pictures the colours come round again with another line style; the mean is
// black and thicker.
// A codec's faint picture curves: its colour, mostly white.
QColor faded(QColor colour) {
    return QColor((colour.red() + 3 * 255) / 4, (colour.green() + 3 * 255) / 4,
                  (colour.blue() + 3 * 255) / 4);
}

QColor colourOf(const std::vector<Curve>& curves, std::size_t i) {
    if (curves[i].mean) return QColor(Qt::black);
    const std::size_t place =
        curves[i].palette >= 0 ? static_cast<std::size_t>(curves[i].palette) : i;
    const QColor colour = kPalette[place % kPaletteSize];
    return curves[i].faint ? faded(colour) : colour;
}

QPen penOf(const std::vector<Curve>& curves, std::size_t i) {
    const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    if (curves[i].mean) return QPen(Qt::black, 3);
    if (curves[i].faint) return QPen(colourOf(curves, i), 1);
    const std::size_t place =
        curves[i].palette >= 0 ? static_cast<std::size_t>(curves[i].palette) : i;
    return QPen(kPalette[place % kPaletteSize], 2, styles[(place / kPaletteSize) % 4]);
}

// One curve: its points joined, then a marker on each, hollow for an exact rebuild.
void drawCurve(QPainter& painter, const Axes& axes, const std::vector<Curve>& curves,
               std::size_t i) {
    const QColor colour = colourOf(curves, i);
    QPainterPath path;
    for (std::size_t k = 0; k < curves[i].points.size(); ++k) {
        const Point& p = curves[i].points[k];
        const QPointF at(axes.xOf(p.x), axes.yOf(p.psnr));
        if (k == 0) {
            path.moveTo(at);
        } else {
            path.lineTo(at);
        }
    }
    painter.setPen(penOf(curves, i));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setFont(font(10));
    for (std::size_t k = 0; k < curves[i].pointLabels.size() && k < curves[i].points.size(); ++k) {
        const Point& p = curves[i].points[k];
        painter.setPen(colour.darker(130));
        painter.drawText(QPointF(axes.xOf(p.x) + 5, axes.yOf(p.psnr) - 5),
                         curves[i].pointLabels[k]);
    }
    for (const Point& p : curves[i].points) {
        if (curves[i].faint) break;
        const QPointF at(axes.xOf(p.x), axes.yOf(p.psnr));
        if (std::isinf(p.psnr)) {
            painter.setPen(QPen(colour, 2));
            painter.setBrush(Qt::white);
            painter.drawEllipse(at, 5.0, 5.0);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(at, 3.5, 3.5);
        }
    }
}

// The curves in order, so the mean, drawn last, lies on top.
void drawCurves(QPainter& painter, const Axes& axes, const std::vector<Curve>& curves) {
    painter.setClipRect(
        QRect(kLeft - 6, kInfinityY - 8, kRight - kLeft + 12, kBottom - kInfinityY + 14));
    for (std::size_t i = 0; i < curves.size(); ++i) drawCurve(painter, axes, curves, i);
    painter.setClipping(false);
}

// As many names as fit, then how many more there are, and the mean always last.
void drawLegend(QPainter& painter, const std::vector<Curve>& curves) {
    painter.setFont(font(12));
    const QFontMetrics legendMetrics(painter.font());
    constexpr int kLineHeight = 18;
    const int legendX = kRight + 24;
    const std::size_t lines = static_cast<std::size_t>((kBottom - kFiniteTop) / kLineHeight);
    const bool withMean = !curves.empty() && curves.back().mean;
    const std::size_t pictures = curves.size() - (withMean ? 1 : 0);
    const std::size_t room = lines - (withMean ? 1 : 0);
    const std::size_t shown = pictures <= room ? pictures : room - 1;
    auto lineY = [&](std::size_t line) {
        return kFiniteTop + 10 + static_cast<double>(line) * kLineHeight;
    };
    auto drawEntry = [&](std::size_t i, double y) {
        painter.setPen(penOf(curves, i));
        painter.drawLine(QPointF(legendX, y), QPointF(legendX + 28, y));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(curves, i));
        painter.drawEllipse(QPointF(legendX + 14, y), 3.5, 3.5);
        painter.setPen(Qt::black);
        const QString name =
            legendMetrics.elidedText(curves[i].label, Qt::ElideMiddle, kWidth - legendX - 50);
        painter.drawText(QPointF(legendX + 36, y + 4), name);
    };
    for (std::size_t i = 0; i < shown; ++i) drawEntry(i, lineY(i));
    std::size_t line = shown;
    if (shown < pictures) {
        painter.setPen(Qt::black);
        painter.drawText(QPointF(legendX, lineY(line++) + 4),
                         QStringLiteral("... and %1 more").arg(pictures - shown));
    }
    if (withMean) drawEntry(curves.size() - 1, lineY(line));
}

// A curve per picture and their mean, or with the real files' figures a curve per codec.
std::vector<Curve> plotCurves(const std::vector<PlotRow>& rows, SweepPlot plot, bool byCodec) {
    if (byCodec) return codecCurves(rows, plot);
    std::vector<Curve> curves = curvesOf(rows, plot);
    if (auto mean = meanCurve(rows, curves.size(), plot)) curves.push_back(std::move(*mean));
    return curves;
}

}  // namespace

QImage drawLossPlot(const std::vector<PlotRow>& rows, SweepPlot plot, FigureSet set) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const bool byCodec = set == FigureSet::WithFiles;
    const std::vector<Curve> curves = plotCurves(rows, plot, byCodec);
    const Axes axes{xRange(curves, plot), psnrRange(curves)};
    drawGrid(painter, axes);
    drawCaptions(painter, plot, byCodec);
    if (curves.empty()) drawNoPictureNote(painter);
    drawCurves(painter, axes, curves);
    std::vector<Curve> named;
    std::copy_if(curves.begin(), curves.end(), std::back_inserter(named),
                 [](const Curve& curve) { return !curve.faint; });
    drawLegend(painter, named);
    return image;
}

}  // namespace wavebench
