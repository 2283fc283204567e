// The zoom window's PictureF beside the codec lab and JPEG at the size of our coefficient
// file, driven offscreen: off until chosen; the middle picture is what the lab decodes from
// a file coded again here at the step the caption names, no larger than ours, with the
// PSNR computed here over the corner; the right one is the JPEG-beside mode's; the words
// in English through the translation; and, in a build without the real files, the choice
// greyed with the reason.

#include <QComboBox>
#include <QStandardItemModel>
#include <QtTest>

#include <cmath>
#include <memory>
#include <string>

#include "codec/lab/lab_codec.h"
#include "codec/loss_figures.h"
#include "frontend/figures/compared_corner.h"
#include "frontend/layout/pane_reading.h"
#include "frontend/real_files/coded_files.h"
#include "lab_pictures.h"
#include "pictures/image_bridge.h"
#include "window_controls.h"
#include "workbench/form1.h"
#include "workbench/window_language.h"
#include "workbench/zoom_window.h"

using namespace wavebench;
using test::child;

namespace {

// PSNR over R, G, B of two pictures of one size, from the lab tests' error summed colour by
// colour.
double psnrOf(const Picture& a, const Picture& b) {
    // An error of 1 gives 10 * log10(65025), about 48.13 dB, and each doubling of the error takes
    // off about 3.01 dB. An error of zero gives infinity, not a number that can be printed as
    // decibels.
    return 10 * std::log10(255.0 * 255.0 / lab::testing::colourError(a, b));
}

}  // namespace

// QtTest runs init and cleanup around every test and every data row, so no test sees a window
// another one used. The tests build their state through cycle, and those that need pixel sizes or
// the caption open the mode through openLabMode.
class LabBesideTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void offUntilChosen();
    void labAndJpegAtOurSize_data();
    void labAndJpegAtOurSize();
    void english();
    void absentWithoutRealFiles();

  private:
    // The thresholds are typed before the buttons are pressed, since the transform uses them. The
    // buttons then run split, YCbCr, transform and restore in that order; the comparison stays
    // empty until the restore has finished the cycle.
    void cycle(const char* threshold = "5") {
        for (const char* field : {"PogrCr", "PogrY", "PogrCb"}) {
            test::typeInto(*window_, field, threshold);
        }
        test::loadListedFile(*window_, QStringLiteral("colours.jpg"));
        for (const char* name : {"Command2", "Command3", "Command6", "Command5"}) {
            test::clickButton(*window_, name);
        }
    }
    // Zoom 1 makes one shown pixel stand for one pane pixel, which the size check and the cut-out
    // thirds rely on.
    ZoomWindow* openLabMode() {
        ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
        zoom->setZoom(1);
        zoom->setMode(ZoomWindow::Mode::BesideLab);
        return zoom;
    }

    // Declared before the window, so that even without cleanup the window is destroyed first and
    // the folder it loaded from goes last.
    std::unique_ptr<test::PictureFolder> dir_;
    std::unique_ptr<Form1> window_;
};

void LabBesideTest::init() {
    dir_ = std::make_unique<test::PictureFolder>(QStringLiteral(WAVEBENCH_SAMPLES "/colours.jpg"));
    QVERIFY(dir_->ready());
    window_ = test::shownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void LabBesideTest::cleanup() {
    // cleanup also runs after a failed check, so the language is put back here and not at the end
    // of english. The other tests look for Russian words in the caption.
    window_.reset();
    setWindowLanguage(Language::Russian);
    dir_.reset();
}

void LabBesideTest::offUntilChosen() {
    cycle();
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
    QVERIFY(!zoom->labBeside());
    zoom->setMode(ZoomWindow::Mode::BesideLab);
    // The comparison must be there exactly when the real files are built, so this check holds in
    // both kinds of build.
    QCOMPARE(zoom->labBeside().has_value(), realFilesBuilt());
    // The lab comparison carries its own JPEG result; the JPEG mode's value stays empty while this
    // mode is chosen.
    QVERIFY(!zoom->jpegBeside());
    zoom->setMode(ZoomWindow::Mode::Zoom);
    QVERIFY(!zoom->labBeside());
    // The stem without its ending matches the word in whatever case the caption uses.
    QVERIFY(!zoom->captionText().contains(QStringLiteral("лаборатор")));
}

// There is no column for whether the files fit, unlike the JPEG test: the test works that out from
// the sizes it gets.
void LabBesideTest::labAndJpegAtOurSize_data() {
    QTest::addColumn<QByteArray>("threshold");
    QTest::newRow("nothing dropped") << QByteArrayLiteral("0");
    QTest::newRow("default threshold") << QByteArrayLiteral("5");
    QTest::newRow("all dropped") << QByteArrayLiteral("9999");
}

void LabBesideTest::labAndJpegAtOurSize() {
    if (!realFilesBuilt()) QSKIP("this build has no real files (absentWithoutRealFiles)");
    QFETCH(QByteArray, threshold);
    cycle(threshold.constData());
    const ZoomWindow* zoom = openLabMode();
    QVERIFY(zoom->labBeside());
    const LabBeside& beside = *zoom->labBeside();
    const Workbench& bench = window_->workbench();
    const std::size_t ours = beside.jpeg.ours.file.size();

    // The lab's file coded again at the step the file holds, with no rate target.
    const PictureExtent corner = lossFigures(bench).compared;
    // The source is Picture1 cut to the compared corner, so both the coding and the PSNR leave out
    // the rest of the pane.
    const Picture source = cornerPicture(bench.panes[PaneId::Picture1], corner);
    // Going through float keeps the text short: 0.1 stored as a float and widened to double would
    // need 0.10000000149011612, while as a float it is just 0.1. The same text is given to the
    // encoder and looked for in the caption.
    const std::string step = shortestDecimal(static_cast<float>(beside.lab.config.step));
    const lab::LabEncoded again = lab::encodeLab(
        source, lab::parseLabConfig(std::string(kLabShownOptions) + ",step=" + step));
    QCOMPARE(beside.lab.figures.bytes, static_cast<double>(again.file.size()));
    // Checked both ways, with equality counted as fitting: against 1000 bytes of ours, a lab file
    // of 1000 fits and one of 1001 does not.
    QCOMPARE(again.file.size() <= ours, beside.lab.fits);
    const Picture decoded = lab::decodeLab(again.file).picture;
    QCOMPARE(beside.lab.figures.psnrOverall, psnrOf(source, decoded));

    // Left PictureF, in the middle the lab's picture, right the JPEG-beside mode's JPEG.
    const JpegBeside jpeg = jpegBesideCycle(bench);
    const int side = Pane::kSide;
    const QImage shown = test::zoomShown(*zoom);
    // Three panes with two gaps of 4 pixels: the left starts at 0, the middle at side + 4 and the
    // right at 2 * side + 8.
    QCOMPARE(shown.size(), QSize(3 * side + 2 * 4, side));
    QCOMPARE(shown.copy(0, 0, side, side), imageFromPane(bench.panes[PaneId::PictureF]));
    // The decoded corner is put into a pane of the default size, so its image matches the whole
    // middle third even when the corner is smaller.
    Pane labPane;
    labPane.setPicture(decoded);
    QCOMPARE(shown.copy(side + 4, 0, side, side), imageFromPane(labPane));
    QCOMPARE(shown.copy(2 * (side + 4), 0, side, side), imageFromPane(jpeg.decoded));

    const QString caption = zoom->captionText();
    for (const QString& part :
         {QString::fromLatin1(kLabShownOptions.data(),
                              static_cast<qsizetype>(kLabShownOptions.size())),
          QStringLiteral("коэффициентов: %1 байт").arg(ours),
          QStringLiteral("шагом %1: %2 байт")
              .arg(QString::fromStdString(step))
              .arg(again.file.size()),
          QStringLiteral("качеством %1: %2 байт").arg(jpeg.quality).arg(jpeg.jpeg.bytes)}) {
        // The message adds the part looked for, since the caption alone would not tell which pass
        // of the loop failed.
        QVERIFY2(caption.contains(part), qPrintable(caption + "\n" + part));
    }
    // Each warning must appear when its file is too large and be absent when it fits, so a
    // sentence that is always shown fails too.
    QCOMPARE(caption.contains(QStringLiteral("файл лаборатории больше нашего")), !beside.lab.fits);
    QCOMPARE(caption.contains(QStringLiteral("JPEG и при качестве 1")), !jpeg.fits);
}

void LabBesideTest::english() {
    if (!realFilesBuilt()) QSKIP("this build has no real files (absentWithoutRealFiles)");
    cycle();
    // The language changes before the zoom window is opened, so this covers a window opened in
    // English, not one translated while open.
    window_->setLanguage(Language::English);
    const ZoomWindow* zoom = openLabMode();
    QVERIFY(zoom->labBeside());
    const QString caption = zoom->captionText();
    QVERIFY2(caption.contains(QStringLiteral("from the codec lab")), qPrintable(caption));
    QVERIFY2(caption.contains(QStringLiteral("The lab at step")), qPrintable(caption));
    // A Russian unit left in the caption would show a sentence that missed its translation.
    QVERIFY2(!caption.contains(QStringLiteral("байт")), qPrintable(caption));
    const int item = static_cast<int>(ZoomWindow::Mode::BesideLab);
    QCOMPARE(child<QComboBox>(*zoom, "ZoomMode")->itemText(item),
             QStringLiteral("Beside the lab and JPEG"));
}

void LabBesideTest::absentWithoutRealFiles() {
    if (realFilesBuilt()) QSKIP("this build has the real files (the other tests)");
    cycle();
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
    auto* mode = child<QComboBox>(*zoom, "ZoomMode");
    const int item = static_cast<int>(ZoomWindow::Mode::BesideLab);
    // The enabled flag belongs to the model's item, and the cast gives null if the box uses
    // another kind of model, hence the check before it is used.
    auto* model = qobject_cast<QStandardItemModel*>(mode->model());
    QVERIFY(model != nullptr);
    QVERIFY(!model->item(item)->isEnabled());
    QVERIFY2(mode->itemText(item).contains(QStringLiteral("нет в этой сборке")),
             qPrintable(mode->itemText(item)));
    // Greying the item only stops the user from picking it; setMode still gets through, so the
    // window must explain itself here as well.
    zoom->setMode(ZoomWindow::Mode::BesideLab);
    QVERIFY(test::zoomShown(*zoom).isNull());
    QVERIFY(!zoom->labBeside());
    QVERIFY2(zoom->captionText().contains(QStringLiteral("WAVEBENCH_CODECS выключен")),
             qPrintable(zoom->captionText()));
}

// Supplies main with the application object that widgets need. The generated file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(LabBesideTest)
#include "lab_beside_test.moc"
