// The zoom window's PictureF beside JPEG at the size of our coefficient file, driven
// offscreen: off until chosen, the JPEG's file no larger than ours while the next quality up
// is larger (checked by coding the corner again through libjpeg), following a new transform;
// and, in a build without the real files, the choice greyed with the reason.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "codec/measures.h"
#include "frontend/figures/figures_table.h"
#include "frontend/real_files/coded_files.h"
#include "pictures/image_bridge.h"
#include "window_controls.h"
#include "workbench/file_list.h"
#include "workbench/form1.h"
#include "workbench/zoom_window.h"
#if WAVEBENCH_TEST_CODECS
#include "other_codecs/other_codecs.h"
#endif

using namespace wavebench;
using test::child;

namespace {

const QString kPicture = QStringLiteral("colours.jpg");

}  // namespace

class JpegBesideTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void offUntilChosen();
    void needsAFinishedCycle();
    void jpegNoLargerThanOurFile_data();
    void jpegNoLargerThanOurFile();
    void followsANewTransform();
    void absentWithoutRealFiles();

  private:
    void loadFile(const QString& name);
    void click(const char* name) { test::clickButton(*window_, name); }
    void cycle() {
        loadFile(kPicture);
        for (const char* name : {"Command2", "Command3", "Command6", "Command5"}) click(name);
    }
    void type(const char* fieldName, const char* keys) {
        test::typeInto(*window_, fieldName, keys);
    }
    void checkAgainstLibjpeg(const ZoomWindow& zoom);

    std::unique_ptr<test::PictureFolder> dir_;
    std::unique_ptr<Form1> window_;
};

void JpegBesideTest::init() {
    dir_ = std::make_unique<test::PictureFolder>(QStringLiteral(WAVEBENCH_SAMPLES "/colours.jpg"));
    QVERIFY(dir_->ready());
    // Nothing remembered: the fields start at their defaults.
    window_ = test::shownWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void JpegBesideTest::cleanup() {
    window_.reset();
    dir_.reset();
}

void JpegBesideTest::loadFile(const QString& name) {
    test::loadListedFile(*window_, name);
}

void JpegBesideTest::offUntilChosen() {
    cycle();
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
    QCOMPARE(child<QComboBox>(*zoom, "ZoomMode")->currentIndex(),
             static_cast<int>(ZoomWindow::Mode::Zoom));
    QVERIFY(!zoom->jpegBeside());
    zoom->setMode(ZoomWindow::Mode::BesideJpeg);
    QCOMPARE(zoom->jpegBeside().has_value(), realFilesBuilt());
    // Back to the plain zoom: nothing of the comparison is kept or shown.
    zoom->setMode(ZoomWindow::Mode::Zoom);
    QVERIFY(!zoom->jpegBeside());
    QVERIFY(!zoom->captionText().contains(QStringLiteral("JPEG")));
}

void JpegBesideTest::needsAFinishedCycle() {
    if (!realFilesBuilt()) QSKIP("this build has no real files (absentWithoutRealFiles)");
    loadFile(kPicture);
    for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
    zoom->setMode(ZoomWindow::Mode::BesideJpeg);
    QVERIFY(!zoom->jpegBeside());
    QVERIFY(test::zoomShown(*zoom).isNull());
    QVERIFY2(zoom->captionText().contains(QStringLiteral("Нужен полный цикл")),
             qPrintable(zoom->captionText()));
    // The restore finishes the cycle, and the window follows it.
    click("Command5");
    QVERIFY(zoom->jpegBeside());
}

// The comparison the window shows against libjpeg coding the same corner on its own: the
// shown quality's file has the shown size, no larger than ours, and one quality up is larger.
void JpegBesideTest::checkAgainstLibjpeg(const ZoomWindow& zoom) {
#if WAVEBENCH_TEST_CODECS
    QVERIFY(zoom.jpegBeside());
    const JpegBeside& beside = *zoom.jpegBeside();
    const Workbench& bench = window_->workbench();
    const std::size_t ours = beside.ours.file.size();
    QCOMPARE(beside.ours.figures.bytes, static_cast<double>(ours));

    const auto [w, h] = lossFigures(bench).compared;
    const Pane corner = paneCorner(bench.panes[PaneId::Picture1], w, h);
    // Like with like: the JPEG codes the corner as our codec sees it, each level limited to
    // 16..234 as the RGB split limits it.
    Picture picture{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (const ColourWord word : corner.row(y)) {
            ColourWord limited = 0;
            for (int shift : {0, 8, 16}) {
                limited |= std::clamp((word >> shift) & 0xFF, 16, 234) << shift;
            }
            picture.pixels.push_back(limited);
        }
    }
    const CodedPicture at = codeAndDecode(OtherCodec::Jpeg, picture, beside.quality);
    Pane limited(w, h);
    limited.setPicture(picture);
    Pane jpegCorner(w, h);
    jpegCorner.setPicture(at.decoded);
    QCOMPARE(beside.jpegLimitedPsnr, colourPsnr(limited, jpegCorner).overall);
    QCOMPARE(beside.jpeg.psnrOverall, colourPsnr(corner, jpegCorner).overall);
    QCOMPARE(beside.rangeLimitPsnr, colourPsnr(corner, limited).overall);
    // colours.jpg has levels outside 16..234: the limit costs something, and our file's
    // picture is nearer the limited source than Picture1.
    QVERIFY(std::isfinite(beside.rangeLimitPsnr));
    QVERIFY(beside.oursLimitedPsnr > beside.ours.figures.psnrOverall);
    QCOMPARE(beside.jpeg.bytes, static_cast<double>(at.file.size()));
    if (beside.fits) {
        QVERIFY(at.file.size() <= ours);
        if (beside.quality < 100) {
            QVERIFY(codeAndDecode(OtherCodec::Jpeg, picture, beside.quality + 1).file.size() >
                    ours);
        }
    } else {
        QCOMPARE(beside.quality, 1);
        QVERIFY(at.file.size() > ours);
    }

    // PictureF on the left, the JPEG's decoded corner on the right, 4 pixels apart.
    const QImage shown = test::zoomShown(zoom);
    QCOMPARE(shown.size(), QSize(2 * Pane::kSide + 4, Pane::kSide));
    const QImage left = shown.copy(0, 0, Pane::kSide, Pane::kSide);
    QCOMPARE(left, imageFromPane(bench.panes[PaneId::PictureF]));
    Pane decoded;
    decoded.setPicture(at.decoded);
    const QImage right = shown.copy(Pane::kSide + 4, 0, Pane::kSide, Pane::kSide);
    QCOMPARE(right, imageFromPane(decoded));

    const QString caption = zoom.captionText();
    QVERIFY2(caption.contains(QStringLiteral("качеством %1,").arg(beside.quality)),
             qPrintable(caption));
    QVERIFY2(caption.contains(QStringLiteral("коэффициентов: %1 байт").arg(ours)),
             qPrintable(caption));
    QVERIFY2(caption.contains(QStringLiteral("JPEG: %1 байт").arg(at.file.size())),
             qPrintable(caption));
    const auto db = [](double value) {
        return QString::fromStdString(shownFigure(value, FigureUnit::Decibels, Language::Russian));
    };
    QVERIFY2(caption.contains(QStringLiteral("Само ограничение 16..234 — PSNR %1 к Picture1")
                                  .arg(db(beside.rangeLimitPsnr))),
             qPrintable(caption));
    QVERIFY2(caption.contains(
                 QStringLiteral("к ограниченному исходному %1").arg(db(beside.jpegLimitedPsnr))),
             qPrintable(caption));
#else
    Q_UNUSED(zoom);
#endif
}

void JpegBesideTest::jpegNoLargerThanOurFile_data() {
    QTest::addColumn<QByteArray>("threshold");
    QTest::addColumn<bool>("fits");
    QTest::newRow("nothing dropped") << QByteArrayLiteral("0") << true;
    QTest::newRow("default threshold") << QByteArrayLiteral("5") << true;
    // Most or every detail gone: our file is little more than its header and the averages,
    // smaller than JPEG's file at quality 1 with its tables.
    QTest::newRow("most dropped") << QByteArrayLiteral("15") << false;
    QTest::newRow("all dropped") << QByteArrayLiteral("9999") << false;
}

void JpegBesideTest::jpegNoLargerThanOurFile() {
    if (!realFilesBuilt()) QSKIP("this build has no real files (absentWithoutRealFiles)");
    QFETCH(QByteArray, threshold);
    QFETCH(bool, fits);
    for (const char* field : {"PogrCr", "PogrY", "PogrCb"}) type(field, threshold.constData());
    cycle();
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
    zoom->setZoom(1);
    zoom->setMode(ZoomWindow::Mode::BesideJpeg);
    QVERIFY(zoom->jpegBeside());
    QCOMPARE(zoom->jpegBeside()->fits, fits);
    QCOMPARE(zoom->captionText().contains(QStringLiteral("Даже при качестве 1")), !fits);
    checkAgainstLibjpeg(*zoom);
    // The zoom factor enlarges both sides alike.
    zoom->setZoom(3);
    QCOMPARE(test::zoomShown(*zoom).size(), QSize(3 * (2 * Pane::kSide + 4), 3 * Pane::kSide));
}

void JpegBesideTest::followsANewTransform() {
    if (!realFilesBuilt()) QSKIP("this build has no real files (absentWithoutRealFiles)");
    cycle();
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
    zoom->setZoom(1);
    zoom->setMode(ZoomWindow::Mode::BesideJpeg);
    QVERIFY(zoom->jpegBeside());
    const std::size_t before = zoom->jpegBeside()->ours.file.size();
    const int qualityBefore = zoom->jpegBeside()->quality;

    // A lower threshold keeps more: a larger file, so a higher JPEG quality. Split and YCbCr
    // first, so the transform starts from the picture, not from what the restore rebuilt.
    type("PogrY", "2");
    for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
    // Transformed, not yet restored: nothing to compare until the restore.
    QVERIFY(!zoom->jpegBeside());
    click("Command5");
    QVERIFY(zoom->jpegBeside());
    QVERIFY(zoom->jpegBeside()->ours.file.size() > before);
    QVERIFY(zoom->jpegBeside()->quality > qualityBefore);
    checkAgainstLibjpeg(*zoom);
}

void JpegBesideTest::absentWithoutRealFiles() {
    if (realFilesBuilt()) QSKIP("this build has the real files (the other tests)");
    cycle();
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureF);
    auto* mode = child<QComboBox>(*zoom, "ZoomMode");
    const int item = static_cast<int>(ZoomWindow::Mode::BesideJpeg);
    auto* model = qobject_cast<QStandardItemModel*>(mode->model());
    QVERIFY(model != nullptr);
    QVERIFY(!model->item(item)->isEnabled());
    QVERIFY2(mode->itemText(item).contains(QStringLiteral("нет в этой сборке")),
             qPrintable(mode->itemText(item)));
    // Chosen all the same (by a program), it says why and shows nothing.
    zoom->setMode(ZoomWindow::Mode::BesideJpeg);
    QVERIFY(test::zoomShown(*zoom).isNull());
    QVERIFY(!zoom->jpegBeside());
    QVERIFY2(zoom->captionText().contains(QStringLiteral("без библиотек zstd и JPEG")),
             qPrintable(zoom->captionText()));
}

QTEST_MAIN(JpegBesideTest)
#include "jpeg_beside_test.moc"
