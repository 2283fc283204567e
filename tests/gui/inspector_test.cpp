// The pane inspector, the coefficient views and the loss figures of the window, driven
// offscreen: each against the core's words, planes and drawings, and the figures against
// the twin's report.

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>

#include "codec/coefficient_views.h"
#include "codec/limited_psnr.h"
#include "codec/loss_figures.h"
#include "codec/threshold_effect.h"
#include "colour/grey_level.h"
#include "frontend/layout/pane_reading.h"
#include "pictures/image_bridge.h"
#include "twin_process.h"
#include "window_controls.h"
#include "workbench/coefficient_view.h"
#include "workbench/file_list.h"
#include "workbench/form1.h"
#include "workbench/pane_inspector.h"
#include "workbench/pane_view.h"

using namespace wavebench;

namespace {

// A smooth ramp: its finest differences are a fraction of a level, so a threshold drops
// them, while the coarse ones are large enough to be kept.
void writeRamp(const QString& path) {
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) image.setPixel(x, y, qRgb(2 * x, 2 * y, 255 - x));
    }
    QVERIFY(image.save(path, "PNG"));
}

using test::child;
using test::painted;

// The pane's place of a pixel: the drawable area starts inside the 2-pixel border.
QPoint at(int x, int y) {
    return {x + 2, y + 2};
}

QString wordHex(ColourWord word) {
    return QStringLiteral("0x") + QString::number(static_cast<quint32>(word), 16)
                                      .toUpper()
                                      .rightJustified(8, QLatin1Char('0'));
}

// The image a tooltip carries as a data: address.
QImage embeddedImage(const QString& html) {
    const QRegularExpression source(QStringLiteral("data:image/bmp;base64,([A-Za-z0-9+/=]+)"));
    const QRegularExpressionMatch match = source.match(html);
    if (!match.hasMatch()) return {};
    return QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1()), "BMP")
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class InspectorTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void coefficientPixels_data();
    void coefficientPixels();
    void componentAndColourPixels();
    void magnifier();
    void followsThePointer();
    void views_data();
    void views();
    void viewsHoldAcrossTransformsAndNotAfterAClear();
    void menuOnlyOnCoefficientPanes();
    void figuresMatchTheTwin();

  private:
    PaneView* paneView(PaneId id) {
        return child<PaneView>(*window_, std::string(paneName(id)).c_str());
    }
    void click(const char* name) { test::clickButton(*window_, name); }
    void loadFile(const QString& name);
    void cycleTo(std::initializer_list<const char*> buttons) {
        for (const char* name : buttons) click(name);
    }
    // What the tooltip shows after the pointer rests on pixel (x, y) of a pane.
    QString tooltipAt(PaneId id, int x, int y);
    QMenu* openViewMenu(PaneId id);
    const Workbench& bench() const { return window_->workbench(); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString previousDir_;
    std::unique_ptr<Form1> window_;
};

void InspectorTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    writeRamp(dir_->filePath("ramp.png"));
    QVERIFY(QFile::copy(QStringLiteral(WAVEBENCH_SAMPLES "/colours.jpg"),
                        dir_->filePath("colours.jpg")));
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    window_ = test::shownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void InspectorTest::cleanup() {
    QToolTip::hideText();
    window_.reset();
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

void InspectorTest::loadFile(const QString& name) {
    test::loadListedFile(*window_, name);
}

QString InspectorTest::tooltipAt(PaneId id, int x, int y) {
    PaneView* view = paneView(id);
    QHelpEvent help(QEvent::ToolTip, at(x, y), view->mapToGlobal(at(x, y)));
    QApplication::sendEvent(view, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QMenu* InspectorTest::openViewMenu(PaneId id) {
    PaneView* view = paneView(id);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at(20, 20), view->mapToGlobal(at(20, 20)));
    QApplication::sendEvent(view, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void InspectorTest::coefficientPixels_data() {
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("place");

    // Y at 5 levels has a 4 x 4 corner, Cr and Cb at 4 levels one of 8 x 8 (128 x 128).
    struct Row {
        const char* name;
        PaneId pane;
        int x, y;
        const char* place;
    };
    // clang-format off
    static const Row rows[] = {
        {"y_averages",   PaneId::PictureWY,    1,   2, "средние, уровень 5"},
        {"y_right_5",    PaneId::PictureWY,    5,   0, "разности справа, уровень 5 (среднее − нижний левый)"},
        {"y_lower_5",    PaneId::PictureWY,    3,   6, "разности снизу, уровень 5 (среднее − верхний правый)"},
        {"y_lower_2",    PaneId::PictureWY,   20,  40, "разности снизу, уровень 2"},
        {"y_right_1",    PaneId::PictureWY,   70,  10, "разности справа, уровень 1"},
        {"y_diagonal_1", PaneId::PictureWY,  100, 100, "разности по диагонали, уровень 1 (среднее − нижний правый)"},
        {"cr_averages",  PaneId::PictureWCr,   7,   7, "средние, уровень 4"},
        {"cr_right_4",   PaneId::PictureWCr,   8,   0, "разности справа, уровень 4"},
        {"cr_diagonal_2", PaneId::PictureWCr, 40,  40, "разности по диагонали, уровень 2"},
        {"cb_lower_3",   PaneId::PictureWCb,   0,  16, "разности снизу, уровень 3"},
        {"cb_corner",    PaneId::PictureWCb, 127, 127, "разности по диагонали, уровень 1"},
    };
    // clang-format on
    for (const Row& row : rows) {
        QTest::newRow(row.name) << static_cast<int>(row.pane) << row.x << row.y
                                << QString::fromUtf8(row.place);
    }
}

void InspectorTest::coefficientPixels() {
    QFETCH(int, pane);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, place);
    const auto id = static_cast<PaneId>(pane);
    Channel channel = Channel::Y;
    for (Channel c : kChannels) {
        if (coefficientPane(c) == id) channel = c;
    }

    loadFile("ramp.png");
    cycleTo({"Command2", "Command3"});
    QVERIFY(!tooltipAt(id, x, y).contains(QStringLiteral("Wave")));  // nothing yet

    cycleTo({"Command6"});
    const QString text = tooltipAt(id, x, y);
    const ColourWord word = bench().panes[id].point(x, y);
    const float value = bench().wave(channel).at(x, y);
    QVERIFY2(text.contains(QStringLiteral("x %1, y %2").arg(x).arg(y)), qPrintable(text));
    QVERIFY2(text.contains(wordHex(word) + " = " + QString::number(word)), qPrintable(text));
    const QString valueLine =
        QStringLiteral("Wave") + QString::fromLatin1(channelName(channel).data()) +
        QStringLiteral(": <b>") + QString::fromStdString(shortestDecimal(value)) + "</b>";
    QVERIFY2(text.contains(valueLine), qPrintable(text));
    QVERIFY2(text.contains(place), qPrintable(text));
    // The shortest decimal reads back to the very float.
    QCOMPARE(QString::fromStdString(shortestDecimal(value)).toFloat(), value);
    // A detail 0 after the threshold was dropped only if it was not 0 before it.
    const bool detail = !place.startsWith(QStringLiteral("средние"));
    const float before = unthresholdedWave(bench(), channel)->at(x, y);
    QCOMPARE(text.contains(QStringLiteral("отброшена")), detail && value == 0.0f && before != 0.0f);
    QCOMPARE(text.contains(QStringLiteral("0 и до порога")), detail && before == 0.0f);
}

void InspectorTest::componentAndColourPixels() {
    loadFile("ramp.png");
    cycleTo({"Command2", "Command3", "Command6"});
    // The finest Y differences of the ramp are fractions of a level or 0: at threshold 0
    // the right-hand ones of the top row read 0.5 at x 60 and 0 at x 61. The threshold 5
    // drops the first, and the inspector says what it was; the second was 0 already.
    QVERIFY(bench().wave(Channel::Y).at(60, 0) == 0.0f);
    const QString dropped = tooltipAt(PaneId::PictureWY, 60, 0);
    QVERIFY2(dropped.endsWith(QStringLiteral("отброшена: меньше порога 5 (было 0.5)</p>")),
             qPrintable(dropped.right(200)));
    const QString zero = tooltipAt(PaneId::PictureWY, 61, 0);
    QVERIFY2(zero.endsWith(QStringLiteral("<br>0 и до порога</p>")), qPrintable(zero.right(200)));
    int kept = 4;  // past the averages, along the top row of the coarser levels' details
    while (kept < 128 && bench().wave(Channel::Y).at(kept, 0) == 0.0f) ++kept;
    QVERIFY(kept < 128);
    QVERIFY(!tooltipAt(PaneId::PictureWY, kept, 0).contains(QStringLiteral("отброшена")));

    const QString y = tooltipAt(PaneId::PictureY, 30, 50);
    const ColourWord grey = bench().panes[PaneId::PictureY].point(30, 50);
    QVERIFY2(y.contains(QStringLiteral("уровень серого %1").arg(greyLevelOf(grey))), qPrintable(y));
    const QString r = tooltipAt(PaneId::PictureR, 30, 50);
    const ColourWord red = bench().panes[PaneId::PictureR].point(30, 50);
    QVERIFY2(r.contains(QStringLiteral("R %1, G 0, B 0;").arg(red)), qPrintable(r));
    QVERIFY(!r.contains(QStringLiteral("уровень серого")));
    const QString source = tooltipAt(PaneId::Picture1, 3, 4);
    QVERIFY2(source.contains(QStringLiteral("R 6, G 8, B 252;")), qPrintable(source));
    // A negative coefficient: its 32-bit pattern, and the blue the display rule gives it.
    for (int i = 0; i < 3 * 128 * 128; ++i) {
        const PaneId id = coefficientPane(kChannels[i / (128 * 128)]);
        const int x = i % 128;
        const int y = i / 128 % 128;
        const ColourWord word = bench().panes[id].point(x, y);
        if (word >= 0) continue;
        const QString text = tooltipAt(id, x, y);
        QVERIFY2(text.contains(wordHex(word) + " = " + QString::number(word)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("цвет #0000") +
                               QString::number(-word, 16).toUpper().rightJustified(2, '0')),
                 qPrintable(text));
        return;
    }
    QFAIL("no negative coefficient");
}

void InspectorTest::magnifier() {
    loadFile("ramp.png");
    const QImage shown = painted(paneView(PaneId::Picture1));
    const QImage centre = embeddedImage(tooltipAt(PaneId::Picture1, 40, 30));
    QCOMPARE(centre.size(), QSize(kNeighbourhood + 2, kNeighbourhood + 2));
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            QCOMPARE(centre.pixel(5 + dx, 5 + dy), shown.pixel(40 + dx, 30 + dy));
        }
    }
    // The margin marks the centre's row and column; beyond the pane nothing is drawn.
    const QRgb background = QToolTip::palette().color(QPalette::ToolTipBase).rgb();
    QCOMPARE(centre.pixel(5, 0), qRgb(0, 0, 0));
    QCOMPARE(centre.pixel(4, 0), background);
    const QImage corner = embeddedImage(tooltipAt(PaneId::Picture1, 0, 0));
    QCOMPARE(corner.pixel(4, 4), background);
    QCOMPARE(corner.pixel(5, 5), shown.pixel(0, 0));
}

void InspectorTest::followsThePointer() {
    loadFile("ramp.png");
    PaneView* view = paneView(PaneId::Picture1);
    QVERIFY(tooltipAt(PaneId::Picture1, 10, 10).contains(QStringLiteral("x 10, y 10")));
    auto move = [view](QPoint pos) {
        QMouseEvent event(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    // A move right after the tooltip showed is shown at the end of the frame.
    move(at(11, 12));
    QVERIFY(QToolTip::isVisible());
    QTRY_VERIFY2(QToolTip::text().contains(QStringLiteral("x 11, y 12")),
                 qPrintable(QToolTip::text()));
    QTest::qWait(20);
    move(at(40, 3));
    QVERIFY2(QToolTip::text().contains(QStringLiteral("x 40, y 3")), qPrintable(QToolTip::text()));
    // Onto the border: no pixel, no tooltip; and resting there shows none.
    move(QPoint(0, 0));
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(tooltipAt(PaneId::Picture1, -2, -2).isEmpty());
}

void InspectorTest::views_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("caption");
    QTest::newRow("magnitude") << static_cast<int>(CoefficientView::Magnitude)
                               << QStringLiteral("Величина по квадрантам");
    QTest::newRow("kept_dropped") << static_cast<int>(CoefficientView::KeptDropped)
                                  << QStringLiteral("Оставленные и отброшенные");
}

void InspectorTest::views() {
    QFETCH(int, view);
    QFETCH(QString, caption);
    loadFile("ramp.png");
    cycleTo({"Command2", "Command3", "Command6"});
    const Workbench before = bench();

    QMenu* menu = openViewMenu(PaneId::PictureWY);
    QVERIFY(menu != nullptr);
    // The pane's own views come first; the window's entries follow them.
    QStringList captions;
    for (QAction* action : menu->actions().mid(0, 3)) captions << action->text();
    QCOMPARE(captions,
             (QStringList{QStringLiteral("Слова цвета"), QStringLiteral("Величина по квадрантам"),
                          QStringLiteral("Оставленные и отброшенные")}));
    QVERIFY(menu->actions().first()->isChecked());
    menu->actions()[view]->trigger();
    menu->close();

    const Plane& wave = bench().wave(Channel::Y);
    const Pane expected =
        view == static_cast<int>(CoefficientView::Magnitude)
            ? magnitudeView(wave, 128, 128, 5)
            : keptDroppedView(wave, *unthresholdedWave(bench(), Channel::Y), 128, 128, 5);
    QCOMPARE(painted(paneView(PaneId::PictureWY)), imageFromPane(expected));
    // Only the drawing changed: every pane's words and the other coefficient panes stay.
    for (PaneId id : kAllPanes) QVERIFY(bench().panes[id] == before.panes[id]);
    QCOMPARE(painted(paneView(PaneId::PictureWCr)),
             imageFromPane(bench().panes[PaneId::PictureWCr]));

    QMenu* again = openViewMenu(PaneId::PictureWY);
    QVERIFY(again->actions()[view]->isChecked());
    again->actions()[0]->trigger();
    again->close();
    QCOMPARE(painted(paneView(PaneId::PictureWY)), imageFromPane(bench().panes[PaneId::PictureWY]));
}

void InspectorTest::viewsHoldAcrossTransformsAndNotAfterAClear() {
    loadFile("ramp.png");
    cycleTo({"Command2", "Command3", "Command6"});
    QMenu* menu = openViewMenu(PaneId::PictureWCb);
    menu->actions()[static_cast<int>(CoefficientView::KeptDropped)]->trigger();
    menu->close();

    // A new transform with another threshold and count is drawn in the chosen view, laid
    // out by the settings it read.
    child<QLineEdit>(*window_, "PogrCb")->setText("1");
    child<QLineEdit>(*window_, "CountCb")->setText("2");
    click("Command6");
    const Plane& wave = bench().wave(Channel::Cb);
    QCOMPARE(painted(paneView(PaneId::PictureWCb)),
             imageFromPane(
                 keptDroppedView(wave, *unthresholdedWave(bench(), Channel::Cb), 128, 128, 2)));
    // A later edit of the fields, and a restore with it, do not change the drawing.
    child<QLineEdit>(*window_, "CountCb")->setText("6");
    click("Command5");
    QCOMPARE(painted(paneView(PaneId::PictureWCb)),
             imageFromPane(
                 keptDroppedView(wave, *unthresholdedWave(bench(), Channel::Cb), 128, 128, 2)));

    // Cleared panes show as cleared, whatever the view; the next transform draws again.
    click("Command4");
    QCOMPARE(painted(paneView(PaneId::PictureWCb)),
             imageFromPane(bench().panes[PaneId::PictureWCb]));
    QVERIFY(!tooltipAt(PaneId::PictureWCb, 3, 3).contains(QStringLiteral("Wave")));

    // A restart starts from the colour words.
    window_ = std::make_unique<Form1>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(openViewMenu(PaneId::PictureWCb)->actions().first()->isChecked());
    QApplication::activePopupWidget()->close();
}

void InspectorTest::menuOnlyOnCoefficientPanes() {
    // Every pane has the window's menu; only a coefficient pane's offers a view of its own.
    const QString words = QStringLiteral("Слова цвета");
    for (PaneId id : {PaneId::Picture1, PaneId::PictureY, PaneId::PictureF}) {
        QMenu* menu = openViewMenu(id);
        QVERIFY2(menu != nullptr, paneName(id).data());
        QVERIFY2(menu->actions().first()->text() != words, paneName(id).data());
        menu->close();
    }
    QMenu* menu = openViewMenu(PaneId::PictureWCr);
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().first()->text(), words);
    menu->close();
}

void InspectorTest::figuresMatchTheTwin() {
    loadFile("colours.jpg");
    cycleTo({"Command2", "Command3", "Command6"});
    QVERIFY(!tooltipAt(PaneId::PictureF, 5, 5).contains(QStringLiteral("Потери")));
    click("Command5");
    const QString text = tooltipAt(PaneId::PictureF, 5, 5);
    QVERIFY2(text.contains(QStringLiteral("Потери цикла")), qPrintable(text));

    // The twin's default run is the same cycle with the same settings.
    const std::filesystem::path here = dir_->path().toStdString();
    const test::TwinRun run = test::runTwin({"colours.jpg", "--out", "plain"}, here, here);
    QCOMPARE(run.status, 0);
    const QString report = QString::fromStdString(run.out);
    const QRegularExpression zeroed(QStringLiteral("(Cr|Y|Cb) (\\d+\\.\\d\\d) %"));
    int checked = 0;
    for (auto it = zeroed.globalMatch(report); it.hasNext(); ++checked) {
        const QRegularExpressionMatch m = it.next();
        QVERIFY2(text.contains(m.captured(1) + " " + m.captured(2) + " %"),
                 qPrintable(m.captured()));
    }
    const QRegularExpression psnr(QStringLiteral("(R|G|B|overall) (\\d+\\.\\d\\d) dB"));
    for (auto it = psnr.globalMatch(report); it.hasNext(); ++checked) {
        const QRegularExpressionMatch m = it.next();
        const QString label =
            m.captured(1) == "overall" ? QStringLiteral("<b>") : m.captured(1) + " ";
        QVERIFY2(text.contains(label + m.captured(2) + QStringLiteral(" дБ")),
                 qPrintable(m.captured()));
    }
    // Three shares in each of three lines (dropped, 0 after the transform, energy kept),
    // then R, G, B and overall against Picture1 and against the limited source.
    QCOMPARE(checked, 17);
    const QRegularExpression ssim(
        QStringLiteral("SSIM of PictureF against Picture1: R "
                       "(\\S+), G (\\S+), B (\\S+), mean (\\S+)"));
    const QRegularExpressionMatch s = ssim.match(report);
    QVERIFY2(s.hasMatch(), qPrintable(report));
    QVERIFY2(text.contains("SSIM: <b>" + s.captured(4) + "</b> (R " + s.captured(1) + ", G " +
                           s.captured(2) + ", B " + s.captured(3) + ")"),
             qPrintable(text));

    // The entropies, from the twin's sweep of that one setting.
    const test::TwinRun sweep =
        test::runTwin({"sweep", "colours.jpg", "--thresholds-cr", "10", "--thresholds-y", "5",
                       "--thresholds-cb", "10", "--counts", "4,5,4", "--out", "sweep"},
                      here, here);
    QCOMPARE(sweep.status, 0);
    const QStringList lines = QString::fromStdString(test::slurp(here / "sweep" / "sweep.csv"))
                                  .split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList header = lines[0].split(',');
    const QStringList values = lines[1].split(',');
    const auto entropy = [&](const char* column) {
        return QString::asprintf("%.3f", values[header.indexOf(QLatin1String(column))].toDouble());
    };
    QVERIFY2(
        text.contains(QStringLiteral("бит на пиксель: <b>") + entropy("entropy_overall") + "</b>"),
        qPrintable(text));
    QVERIFY2(text.contains("Cr " + entropy("entropy_cr") + ", Y " + entropy("entropy_y") + ", Cb " +
                           entropy("entropy_cb")),
             qPrintable(text));

    // The limited source's PSNR is the core's; without the range limit's loss it is higher.
    const Psnr limited =
        limitedSourcePsnr(bench().panes[PaneId::Picture1], bench().panes[PaneId::PictureF]);
    QVERIFY2(text.contains(QStringLiteral("в 16..234: <b>") +
                           QString::asprintf("%.2f", limited.overall)),
             qPrintable(text));
    QVERIFY(limited.overall > lossFigures(bench()).psnr.overall);

    // A transform after the restore makes the figures stale: they go.
    click("Command6");
    QVERIFY(!tooltipAt(PaneId::PictureF, 5, 5).contains(QStringLiteral("Потери")));
}

QTEST_MAIN(InspectorTest)
#include "inspector_test.moc"
