// The window on a 1920 x 1080 projector screen (the offscreen platform's screen set by its
// configuration file): everything it opens at the projector scale, the strip beside the panes
// where below them it would leave the screen, the largest scale that fits, Qt's own Russian
// and the plurals, the legend read from the back of a class, and the inspector's and the
// save's words.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <array>
#include <memory>
#include <set>

#include "frontend/layout/pane_reading.h"
#include "window_controls.h"
#include "workbench/coefficient_view.h"
#include "workbench/form1.h"
#include "workbench/load_failure.h"
#include "workbench/pane_inspector.h"
#include "workbench/pane_view.h"
#include "workbench/popup_scale.h"
#include "workbench/view_legend.h"
#include "workbench/window_language.h"
#include "workbench/window_options.h"
#include "workbench/zoom_window.h"

namespace wavebench {

using test::child;

namespace {

const QString kPicture = QStringLiteral("colours.jpg");

// The tooltip's window while one is shown.
QWidget* shownTooltip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// The bounding box of the pixels of one colour in an image (empty when there are none).
QRect boxOf(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

class ProjectorTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void theScreenIsAProjectors();
    void stripBesideThePanesAtScale2();
    void largestScaleThatFits();
    void popupsAtTwiceTheSize();
    void qtSpeaksRussian();
    void plurals_data();
    void plurals();
    void legendSwatchesReadFromTheBack();
    void zoomWindowLegendAndTitle();
    void inspectorSaysKeptAndShowsTheViewsColour();
    void arrowsStartWherePointed();
    void saveFailureSaysWhy();

  private:
    void cycle() {
        test::loadListedFile(*window_, kPicture);
        for (const char* name : {"Command2", "Command3", "Command6", "Command5"}) {
            test::clickButton(*window_, name);
        }
    }
    PaneView* paneView(PaneId id) {
        return child<PaneView>(*window_, std::string(paneName(id)).c_str());
    }
    // The tooltip's size over a pane pixel, the pointer moved there.
    QSize tooltipSizeAt(PaneId id, QPoint pixel);
    // A context menu's size as it pops up.
    QSize menuSize();

    std::unique_ptr<test::PictureFolder> dir_;
    std::unique_ptr<Form1> window_;
};

void ProjectorTest::init() {
    dir_ = std::make_unique<test::PictureFolder>(QStringLiteral(WAVEBENCH_SAMPLES "/colours.jpg"));
    QVERIFY(dir_->ready());
    window_ = test::shownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void ProjectorTest::cleanup() {
    QToolTip::hideText();
    window_.reset();
    setPopupScale(1.0);
    setWindowLanguage(Language::Russian);
    dir_.reset();
}

void ProjectorTest::theScreenIsAProjectors() {
    QCOMPARE(window_->screen()->availableGeometry(), QRect(0, 0, 1920, 1080));
}

void ProjectorTest::stripBesideThePanesAtScale2() {
    cycle();
    window_->setScale(2.0);
    QCOMPARE(window_->size(), QSize(1440, 1020));
    // Live mode's line, the legend and a note all showing, as the strip below the panes made
    // the window 1204 pixels high.
    window_->setLive(true);
    window_->setAllViews(CoefficientView::KeptDropped);
    child<QLineEdit>(*window_, "CountY")->setText("3");
    test::clickButton(*window_, "Command5");
    QVERIFY(!window_->noteText().isEmpty());
    auto* legend = child<ViewLegend>(*window_, "ViewLegend");
    auto* note = child<QLabel>(*window_, "Note");
    QVERIFY(legend->isVisible());
    QVERIFY(note->isVisible());
    const QRect screen = window_->screen()->availableGeometry();
    QVERIFY2(screen.contains(window_->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2").arg(window_->width()).arg(window_->height())));
    // Beside the described client area, whole, one under the other.
    const QRect client(0, 0, 1440, 1020);
    for (const QWidget* part : {static_cast<QWidget*>(legend), static_cast<QWidget*>(note)}) {
        QVERIFY(window_->rect().contains(part->geometry()));
        QVERIFY(!part->geometry().intersects(client));
    }
    QVERIFY(legend->geometry().bottom() < note->geometry().top());
    QVERIFY(note->height() >= note->heightForWidth(note->width()));
    // Back at scale 1 the strip is below the panes again, as the screen has room for it.
    window_->setScale(1.0);
    QCOMPARE(window_->width(), 720);
    QVERIFY(legend->geometry().top() >= 510);
}

void ProjectorTest::largestScaleThatFits() {
    window_->setScaleToFit();
    QCOMPARE(window_->scale(), 2.0);  // 3 would be 2160 x 1530
    const ParsedWindowOptions parsed =
        parseWindowOptions({QStringLiteral("--scale"), QStringLiteral("fit")});
    QVERIFY(parsed.error.isEmpty());
    QVERIFY(parsed.options.scaleToFit);
    QVERIFY(!parsed.options.scale);
    window_->setScale(1.0);
    QMenu* menu = window_->makeContextMenu(std::nullopt);
    menu->findChild<QAction*>("FitScaleAction")->trigger();
    QCOMPARE(window_->scale(), 2.0);
    delete menu;
}

QSize ProjectorTest::tooltipSizeAt(PaneId id, QPoint pixel) {
    QToolTip::hideText();
    PaneView* view = paneView(id);
    const QRect area = view->contentsRect();
    // The middle of the pixel, at any scale.
    const QPoint at(area.left() + (2 * pixel.x() + 1) * area.width() / 256,
                    area.top() + (2 * pixel.y() + 1) * area.height() / 256);
    QTest::mouseMove(view, at);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QWidget* tip = nullptr;
    [&] { QTRY_VERIFY((tip = shownTooltip()) != nullptr); }();
    return tip != nullptr ? tip->size() : QSize();
}

QSize ProjectorTest::menuSize() {
    QMenu* menu = window_->makeContextMenu(PaneId::PictureWY);
    menu->popup(window_->mapToGlobal(QPoint(10, 10)));
    [&] { QTRY_VERIFY(menu->isVisible()); }();
    const QSize size = menu->size();
    menu->close();
    return size;
}

// The tooltip (the only place of PSNR, SSIM and the dropped share), the context menu and
// the zoom window, measured at scale 1 and at 2.
void ProjectorTest::popupsAtTwiceTheSize() {
    cycle();
    const QSize tip1 = tooltipSizeAt(PaneId::PictureF, QPoint(40, 40));
    const QSize menu1 = menuSize();
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureWY);
    const QSize zoom1 = zoom->size();
    zoom->setMode(ZoomWindow::Mode::Histograms);
    const QSize histograms1 = child<QLabel>(*zoom, "ZoomPicture")->pixmap().size();

    window_->setScale(2.0);
    const QSize tip2 = tooltipSizeAt(PaneId::PictureF, QPoint(40, 40));
    const QSize menu2 = menuSize();
    const QSize zoom2 = zoom->size();
    const QSize histograms2 = child<QLabel>(*zoom, "ZoomPicture")->pixmap().size();
    // Twice within a tenth or so: the styles round their margins and frames each their way.
    const auto twice = [](const char* what, QSize one, QSize two) {
        const double across = double(two.width()) / one.width();
        const double down = double(two.height()) / one.height();
        qInfo("%s: %d x %d at scale 1, %d x %d at 2", what, one.width(), one.height(), two.width(),
              two.height());
        QVERIFY2(across > 1.8 && across < 2.25 && down > 1.8 && down < 2.25,
                 qPrintable(QStringLiteral("%1: %2 x %3 at scale 1, %4 x %5 at 2")
                                .arg(QLatin1String(what))
                                .arg(one.width())
                                .arg(one.height())
                                .arg(two.width())
                                .arg(two.height())));
    };
    twice("tooltip", tip1, tip2);
    twice("menu", menu1, menu2);
    // The zoom window twice as wide, and as high as the screen lets it be.
    QCOMPARE(zoom2.width(), zoom1.width() * 2);
    QCOMPARE(zoom2.height(), std::min(zoom1.height() * 2, 1080 - kTitleBarGuess));
    QCOMPARE(histograms2, histograms1 * 2);
    // A message box, as a failed load shows it: its words, icon and button. (The box as a
    // whole is at least as wide as its title in the desktop's title bar font, which the
    // window manager draws: at scale 1 that decides its width.)
    const auto box = [this](double scale) {
        window_->setScale(scale);
        const std::unique_ptr<QMessageBox> shown =
            makeLoadFailureBox(window_.get(), QStringLiteral("Не удалось показать файл."));
        shown->adjustSize();
        QSize text = shown->findChild<QLabel*>("qt_msgbox_label")->sizeHint();
        QSize icon = shown->findChild<QLabel*>("qt_msgboxex_icon_label")->pixmap().size();
        QSize button = shown->buttons().first()->sizeHint();
        return std::array<QSize, 3>{text, icon, button};
    };
    const std::array<QSize, 3> box1 = box(1.0);
    const std::array<QSize, 3> box2 = box(2.0);
    twice("message text", box1[0], box2[0]);
    twice("message icon", box1[1], box2[1]);
    twice("message button", box1[2], box2[2]);
    // The file dialog the save opens (Qt's own, as where the desktop offers none): its
    // buttons and the line its file name is typed in. (The dialog as a whole grows less:
    // its folder views keep sizes of Qt's own.)
    const auto dialog = [this](double scale) {
        window_->setScale(scale);
        QFileDialog shown(window_.get());
        shown.setOption(QFileDialog::DontUseNativeDialog);
        shown.setAcceptMode(QFileDialog::AcceptSave);
        return std::array<QSize, 2>{shown.findChild<QDialogButtonBox*>()->sizeHint(),
                                    shown.findChild<QLineEdit*>("fileNameEdit")->sizeHint()};
    };
    const std::array<QSize, 2> dialog1 = dialog(1.0);
    const std::array<QSize, 2> dialog2 = dialog(2.0);
    twice("file dialog's buttons", dialog1[0], dialog2[0]);
    twice("file dialog's name field", dialog1[1], dialog2[1]);
}

// The save dialog the window opens, and a field's context menu, in Qt's own Russian; and in
// English once the window speaks English.
void ProjectorTest::qtSpeaksRussian() {
    test::loadListedFile(*window_, kPicture);
    const auto saveButtonText = [this] {
        QString text;
        QTimer::singleShot(0, this, [&text] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
                // The shortcut's mark aside ("&Сохранить").
                text = buttons->buttons().first()->text().remove(QLatin1Char('&'));
            }
            dialog->close();
        });
        QMenu* menu = window_->makeContextMenu(PaneId::Picture1);
        for (QAction* action : menu->actions()) {
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_S)) action->trigger();
        }
        delete menu;
        return text;
    };
    QCOMPARE(saveButtonText(), QStringLiteral("Сохранить"));

    auto* field = child<QLineEdit>(*window_, "PogrY");
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QStringList words;
    for (QAction* action : menu->actions()) words << action->text();
    menu->close();
    QVERIFY2(words.join(' ').contains(QStringLiteral("Копировать")), qPrintable(words.join(' ')));

    window_->setLanguage(Language::English);
    QCOMPARE(saveButtonText(), QStringLiteral("Save"));
}

void ProjectorTest::plurals_data() {
    QTest::addColumn<int>("factor");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    QTest::newRow("1") << 1 << "в 1 раз крупнее"
                       << "1 time enlarged";
    QTest::newRow("2") << 2 << "в 2 раза крупнее"
                       << "2 times enlarged";
    QTest::newRow("4") << 4 << "в 4 раза крупнее"
                       << "4 times enlarged";
    QTest::newRow("5") << 5 << "в 5 раз крупнее"
                       << "5 times enlarged";
    QTest::newRow("11") << 11 << "в 11 раз крупнее"
                        << "11 times enlarged";
    QTest::newRow("12") << 12 << "в 12 раз крупнее"
                        << "12 times enlarged";
}

void ProjectorTest::plurals() {
    QFETCH(int, factor);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    test::loadListedFile(*window_, kPicture);
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::Picture1);
    zoom->setZoom(factor);
    QVERIFY2(zoom->captionText().endsWith(russian), qPrintable(zoom->captionText()));
    window_->setLanguage(Language::English);
    QVERIFY2(zoom->captionText().endsWith(english), qPrintable(zoom->captionText()));
    // The byte counts of the JPEG comparison, by the same rules.
    setWindowLanguage(Language::Russian);
    const char* source =
        "JPEG: %1 байт, %2 бит на цветной пиксель; PSNR к ограниченному исходному %3.";
    for (const auto& [bytes, word] :
         {std::pair{1, "байт,"}, std::pair{3, "байта,"}, std::pair{664, "байта,"},
          std::pair{665, "байт,"}, std::pair{611, "байт,"}, std::pair{621, "байт,"}}) {
        const QString text =
            QCoreApplication::translate("wavebench::ZoomWindow", source, nullptr, bytes);
        QVERIFY2(text.startsWith(QStringLiteral("JPEG: %1 ") + QString::fromUtf8(word)),
                 qPrintable(QStringLiteral("%1: %2").arg(bytes).arg(text)));
    }
}

// The kept-and-dropped greys as drawn: a swatch of at least 16 pixels at scale 1, twice that
// at scale 2, and each named by what it means.
void ProjectorTest::legendSwatchesReadFromTheBack() {
    window_->setAllViews(CoefficientView::KeptDropped);
    auto* legend = child<ViewLegend>(*window_, "ViewLegend");
    for (double scale : {1.0, 2.0}) {
        window_->setScale(scale);
        const QImage drawn = legend->grab().toImage();
        for (const ViewLegend::Swatch& swatch : ViewLegend::keptDroppedSwatches()) {
            const QRect box = boxOf(drawn, swatch.colour.rgb());
            const int side = static_cast<int>(ViewLegend::kSwatchSide * scale);
            QVERIFY2(box.width() >= side && box.height() >= side,
                     qPrintable(QStringLiteral("%1 at scale %2: %3 x %4")
                                    .arg(swatch.words)
                                    .arg(scale)
                                    .arg(box.width())
                                    .arg(box.height())));
            QVERIFY(legend->lines().contains(swatch.words));
            QVERIFY2(!swatch.words.contains(QString::number(swatch.colour.red())),
                     qPrintable(swatch.words));
        }
    }
}

void ProjectorTest::zoomWindowLegendAndTitle() {
    cycle();
    window_->setAllViews(CoefficientView::KeptDropped);
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::Picture1);
    auto* legend = zoom->findChild<ViewLegend*>();
    QVERIFY(legend != nullptr);
    QVERIFY(!legend->isVisible());  // a picture pane has no view
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Picture1: увеличение"));
    zoom->setPane(PaneId::PictureWCb);
    QCOMPARE(zoom->windowTitle(), QStringLiteral("PictureWCb: увеличение"));
    QTRY_VERIFY(legend->isVisible());
    QVERIFY(legend->lines().contains(ViewLegend::keptDroppedSwatches().front().words));
    const QImage drawn = legend->grab().toImage();
    const QRect box = boxOf(drawn, ViewLegend::keptDroppedSwatches()[1].colour.rgb());
    QVERIFY(box.width() >= ViewLegend::kSwatchSide && box.height() >= ViewLegend::kSwatchSide);
    zoom->setMode(ZoomWindow::Mode::Difference);
    QCOMPARE(zoom->windowTitle(), QStringLiteral("Разность PictureF и Picture1"));
    QVERIFY(!legend->isVisible());
    zoom->setMode(ZoomWindow::Mode::Histograms);
    QCOMPARE(zoom->windowTitle(), QStringLiteral("PictureWCb: гистограммы поддиапазонов"));
}

void ProjectorTest::inspectorSaysKeptAndShowsTheViewsColour() {
    cycle();
    window_->setAllViews(CoefficientView::KeptDropped);
    auto* inspector = window_->findChild<PaneInspector*>();
    QVERIFY(inspector != nullptr);
    const QImage shown = paneView(PaneId::PictureWY)->image();
    std::set<CoefficientFate> seen;
    for (int y = 0; y < 128; y += 3) {
        for (int x = 0; x < 128; x += 3) {
            const auto reading = readCoefficient(window_->workbench(), PaneId::PictureWY, x, y);
            if (!reading || !seen.insert(reading->fate).second) continue;
            const QString text = inspector->text(PaneId::PictureWY, x, y);
            QCOMPARE(text.contains(QStringLiteral("оставлена: не меньше порога")),
                     reading->fate == CoefficientFate::Kept);
            // The colour the pane shows in this view, not that of the word under it.
            const QString colour =
                QStringLiteral("цвет #%1")
                    .arg(QString::number(shown.pixel(x, y) & 0xFFFFFFu, 16).toUpper(), 6,
                         QLatin1Char('0'));
            QVERIFY2(text.contains(colour), qPrintable(colour + QLatin1Char(' ') + text.left(300)));
        }
    }
    QVERIFY(seen.count(CoefficientFate::Kept) && seen.count(CoefficientFate::Dropped));
}

void ProjectorTest::arrowsStartWherePointed() {
    cycle();
    tooltipSizeAt(PaneId::PictureWY, QPoint(10, 20));
    PaneView* view = paneView(PaneId::PictureY);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(*view->markedPixel(), QPoint(10, 20));
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(*view->markedPixel(), QPoint(11, 20));
}

void ProjectorTest::saveFailureSaysWhy() {
    cycle();
    const QString nowhere = dir_->filePath("no such folder/p.png");
    QVERIFY(!window_->savePanePng(PaneId::Picture1, nowhere));
    const QString note = window_->noteText();
    const QString told = QStringLiteral("в файл «%1»: ").arg(nowhere);
    QVERIFY2(note.contains(told), qPrintable(note));
    // The system's reason, and in Russian, through Qt's own translation.
    const QString reason = note.mid(note.indexOf(told) + told.size());
    QVERIFY2(reason.size() > 3, qPrintable(note));
    QVERIFY2(!reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(note));
    QVERIFY(!window_->savePlaneNpy(Channel::Cr, dir_->filePath("no such folder/p.npy")));
    QVERIFY2(window_->noteText().contains(QStringLiteral("»: ")), qPrintable(window_->noteText()));
}

}  // namespace wavebench

QTEST_MAIN(wavebench::ProjectorTest)
#include "projector_test.moc"
