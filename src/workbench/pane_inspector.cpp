#include "workbench/pane_inspector.h"

#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <charconv>

#include "codec/codec_limits.h"
#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "colour/display.h"
#include "colour/grey_level.h"
#include "frontend/layout/pane_reading.h"
#include "workbench/figures_text.h"
#include "workbench/pane_view.h"
#include "workbench/popup_scale.h"
#include "workbench/window_language.h"

namespace wavebench {

namespace {

// The length goes along because a string_view need not end in a null character.
QString latin(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Inverts paneOfChannel by trying the channels in turn; a pane that belongs to no channel gives
// nullopt.
std::optional<Channel> channelShownBy(PaneId id, PaneId (*paneOfChannel)(Channel)) {
    for (Channel channel : kChannels) {
        if (paneOfChannel(channel) == id) return channel;
    }
    return std::nullopt;
}

// Upper-case hex digits, zero-padded: the 32-bit pattern of a word, 0x00BBGGRR.
QString hexDigits(quint32 value, int digits) {
    // Padding never cuts: 255 in 6 digits gives 0000FF, while a number longer than `digits` keeps
    // its full length.
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// The colour is the one the pane shows, in whatever view: the word's own colour, or the
// grey a view draws it in.
QString pixelLines(const Pane& pane, int x, int y, QRgb shown) {
    const ColourWord word = pane.point(x, y);
    const auto level = [word](int colour) {
        return QString::number((word >> (8 * colour)) & 0xFF);
    };
    return QStringLiteral("x %1, y %2<br>").arg(x).arg(y) + PaneInspector::tr("слово 0x") +
           hexDigits(static_cast<quint32>(word), 8) + QStringLiteral(" = ") +
           QString::number(word) + QStringLiteral("<br>R ") + level(0) + QStringLiteral(", G ") +
           level(1) + QStringLiteral(", B ") + level(2) + PaneInspector::tr("; цвет #") +
           hexDigits(shown & 0xFFFFFFu, 6);
}

// BMP, not PNG: it needs no compressor, which took more than half the time of the text.
QString imageTag(const QImage& image) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    const int side = popupScaled(image.width() * kMagnification);
    return QStringLiteral(
               "<img style=\"float: left\" width=\"%1\" height=\"%1\" "
               "src=\"data:image/bmp;base64,")
               .arg(side) +
           QString::fromLatin1(bmp.toBase64()) + QStringLiteral("\">");
}

}  // namespace

QImage magnifiedNeighbourhood(const QImage& shown, int x, int y) {
    constexpr int kSide = kNeighbourhood + 2;
    constexpr int kCentre = kSide / 2;
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QToolTip::palette().color(QPalette::ToolTipBase));
    for (int row = 1; row < kSide - 1; ++row) {
        for (int column = 1; column < kSide - 1; ++column) {
            // With kSide 11 and kCentre 5, columns 1 to 9 cover x - 4 to x + 4, and column 5 is x
            // itself. Rows work the same way.
            const int px = x + column - kCentre;
            const int py = y + row - kCentre;
            // Near an edge part of the square lies outside the image, where pixel() must not be
            // asked; those positions keep the fill colour.
            if (shown.valid(px, py)) image.setPixel(column, row, shown.pixel(px, py));
        }
    }
    const QRgb mark = qRgb(0, 0, 0);
    image.setPixel(kCentre, 0, mark);
    image.setPixel(kCentre, kSide - 1, mark);
    image.setPixel(0, kCentre, mark);
    image.setPixel(kSide - 1, kCentre, mark);
    return image;
}

PaneInspector::PaneInspector(const WindowWorkbench& bench,
                             const std::array<PaneView*, kPaneCount>& views, QObject* parent)
    : QObject(parent), bench_(bench), views_(views) {
    // One shot per delayed move: moved() starts the timer again when another move has to wait.
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, &PaneInspector::showPending);
    for (PaneView* view : views_) {
        // The arrow keys' marked pixel is shown as the pointer's would be.
        connect(view, &PaneView::markMoved, this, [this, view] { markMoved(view); });
        // Moves are delivered without a button held only with tracking on; they cost
        // nothing unless a tooltip of ours is showing.
        view->setMouseTracking(true);
        // The filter sees a view's events before the view does, so what eventFilter returns
        // decides whether the view still gets them.
        view->installEventFilter(this);
    }
}

void PaneInspector::commandRan(Command command) {
    // The figures are dropped whatever the command was, while restored_ changes just for the three
    // commands tested below and otherwise keeps its value.
    figures_.reset();
    if (command == Command::Restore) {
        restored_ = true;
    } else if (command == Command::Transform || command == Command::Clear) {
        restored_ = false;
    }
}

void PaneInspector::pictureLoaded() {
    figures_.reset();
    restored_ = false;
}

const QString& PaneInspector::figuresHtml() {
    if (!figures_) {
        try {
            figures_ = lossFiguresHtml(lossFigures(bench_.get()), rebuildQuality(bench_.get()));
        } catch (const CodecLimitError&) {
            // An empty string still counts as a result: figures_ is then set, so a calculation
            // that hit the limit is not tried again at each tooltip. The next reset allows a new
            // try.
            figures_ = QString();
        }
    }
    return *figures_;
}

QString PaneInspector::text(PaneId id, int x, int y) {
    const Pane& pane = bench_.get().panes[id];
    const QImage shown = views_[static_cast<std::size_t>(id)]->image();
    // Lines are never wrapped: the tooltip is as wide as its longest line.
    QString html = QStringLiteral("<p style=\"white-space: pre\">") +
                   imageTag(magnifiedNeighbourhood(shown, x, y)) + QStringLiteral("<b>") +
                   latin(paneName(id)) + QStringLiteral("</b>: ") +
                   pixelLines(pane, x, y, shown.valid(x, y) ? shown.pixel(x, y) : 0u);
    if (channelShownBy(id, componentPane)) {
        html += QStringLiteral("<br>") + tr("уровень серого ") +
                QString::number(greyLevelOf(pane.point(x, y)));
    }
    if (const auto reading = readCoefficient(bench_.get(), id, x, y)) {
        const std::vector<std::string> lines = coefficientLines(*reading, windowLanguage());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QString line = QString::fromStdString(lines[i]).toHtmlEscaped();
            // The value first, in bold after its plane's name.
            if (i == 0) {
                const qsizetype colon = line.indexOf(QLatin1Char(':'));
                html += QStringLiteral("<br>") + line.left(colon + 1) + QStringLiteral(" <b>") +
                        line.mid(colon + 2) + QStringLiteral("</b>");
            } else {
                html += QStringLiteral("<br>") + line;
            }
        }
    }
    if (id == PaneId::PictureF && restored_) html += QStringLiteral("<br>") + figuresHtml();
    return html + QStringLiteral("</p>");
}

// Compares addresses alone, so an object of another kind is harmless here and simply gives
// nullopt.
std::optional<PaneId> PaneInspector::paneOf(const QObject* watched) const {
    for (PaneId id : kAllPanes) {
        if (views_[static_cast<std::size_t>(id)] == watched) return id;
    }
    return std::nullopt;
}

std::optional<QPoint> PaneInspector::pixelAt(const PaneView* view, QPoint pos) const {
    const QRect area = view->contentsRect();
    // Besides rejecting the border, this guarantees a width and height above zero for the
    // divisions below. Those multiply first: 255 pixels into an area 256 wide showing 128 pixels
    // gives 255 * 128 / 256 = 127, whereas dividing first would give 0 everywhere.
    if (!area.contains(pos)) return std::nullopt;
    const QSize size = view->imageSize();
    // The image fills the drawable area, whatever its size on screen.
    const QPoint pixel((pos.x() - area.left()) * size.width() / area.width(),
                       (pos.y() - area.top()) * size.height() / area.height());
    if (!QRect(QPoint(0, 0), size).contains(pixel)) return std::nullopt;
    return pixel;
}

void PaneInspector::show(PaneId id, QPoint pixel, QPoint globalPos) {
    tipPane_ = id;
    tipPixel_ = pixel;
    pendingPos_.reset();
    sinceShown_.start();
    PaneView* view = views_[static_cast<std::size_t>(id)];
    // The arrow keys go on from here, in whichever pane they are pressed.
    for (PaneView* any : views_) any->setArrowStart(pixel);
    QToolTip::showText(globalPos, text(id, pixel.x(), pixel.y()), view);
    placeBeside(view, globalPos);
}

// Beside the pane, not over it: right of it where the screen has room, else left of it,
// and held on the screen from top to bottom (the figures under PictureF are tall).
void PaneInspector::placeBeside(const PaneView* view, QPoint globalPos) {
    // QToolTip gives no access to its label, so it is looked up by the object name Qt gives it.
    // Without a visible one, the tooltip stays where the toolkit put it.
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible()) {
            tip = widget;
        }
    }
    if (tip == nullptr) return;
    const QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (screen == nullptr) screen = view->screen();
    const QRect room = screen->availableGeometry();
    const QRect pane(view->mapToGlobal(QPoint(0, 0)), view->size());
    constexpr int kGap = 6;
    QPoint at(pane.right() + kGap, pane.top());
    // A pane from 269 to 400 and a tip 200 wide on a screen from 0 to 599: 406 + 200 passes the
    // right edge and 269 - 6 - 200 = 63 fits, so the tip goes left. If neither side has room, x
    // stays on the right and the clamp below pulls it back over the pane.
    if (at.x() + tip->width() > room.right() && pane.left() - kGap - tip->width() >= room.left()) {
        at.setX(pane.left() - kGap - tip->width());
    }
    // std::clamp requires its upper bound not to be below the lower. The inner max ensures that
    // for a tip larger than the screen, which then starts at the left or top edge.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - tip->width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - tip->height())));
    tip->move(at);
}

// Keyboard marks go straight to show, without the frame limit that moved() applies to the pointer.
void PaneInspector::markMoved(PaneView* view) {
    const std::optional<PaneId> id = paneOf(view);
    if (!id) return;
    if (!view->markedPixel()) {
        hide();
        return;
    }
    const QPoint pixel = *view->markedPixel();
    const QRect area = view->contentsRect();
    const QSize size = view->imageSize();
    // The reverse of pixelAt, giving the pixel's top-left corner: with left 2, width 256 and 128
    // pixels, pixel 5 lies at 2 + 5 * 256 / 128 = 12.
    const QPoint local(area.left() + pixel.x() * area.width() / size.width(),
                       area.top() + pixel.y() * area.height() / size.height());
    show(*id, pixel, view->mapToGlobal(local));
}

void PaneInspector::hide() {
    tipPane_.reset();
    pendingPos_.reset();
    // Together with the cleared pendingPos_, this keeps a delayed move from bringing the tooltip
    // back.
    refresh_.stop();
    QToolTip::hideText();
}

void PaneInspector::moved(PaneId id, QPoint pixel, QPoint globalPos) {
    if (sinceShown_.isValid() && sinceShown_.elapsed() < kRefreshMs) {
        // Shown less than a frame ago: the last move of the frame is shown when it ends.
        tipPixel_ = pixel;
        // The pane is not stored, because eventFilter calls moved() only when tipPane_ already
        // equals id.
        pendingPos_ = globalPos;
        if (!refresh_.isActive()) {
            // Just the rest of the frame is waited for: a move 5 ms after the last showing starts
            // 11 ms, and a further move at 9 ms replaces the pixel and position without restarting
            // the timer.
            refresh_.start(static_cast<int>(kRefreshMs - sinceShown_.elapsed()));
        }
        return;
    }
    show(id, pixel, globalPos);
}

void PaneInspector::showPending() {
    // The toolkit can hide the tooltip by itself without hide() being called; the visibility test
    // stops a late timeout from reopening it.
    if (tipPane_ && pendingPos_ && QToolTip::isVisible()) show(*tipPane_, tipPixel_, *pendingPos_);
}

bool PaneInspector::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip && event->type() != QEvent::MouseMove) return false;
    const std::optional<PaneId> id = paneOf(watched);
    if (!id) return false;
    const PaneView* view = views_[static_cast<std::size_t>(*id)];
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto pixel = pixelAt(view, help->pos())) {
            show(*id, *pixel, help->globalPos());
        } else {
            hide();
        }
        // Consumed even when nothing is shown, so the toolkit's own tooltip handling does not
        // follow. Moves return false and still reach the view.
        return true;
    }
    const auto* move = static_cast<QMouseEvent*>(event);
    const auto pixel = pixelAt(view, move->position().toPoint());
    // The first move over a pane shows the tooltip at once, without the toolkit's wait for
    // a still pointer; later moves update it only for a new pixel.
    if (!QToolTip::isVisible() || tipPane_ != id) {
        // A drag does not open a tooltip, though one already open for this pane keeps following
        // the pointer.
        if (pixel && move->buttons() == Qt::NoButton)
            show(*id, *pixel, move->globalPosition().toPoint());
        return false;
    }
    if (!pixel) {
        hide();
    } else if (*pixel != tipPixel_) {
        moved(*id, *pixel, move->globalPosition().toPoint());
    }
    return false;
}

}  // namespace wavebench
