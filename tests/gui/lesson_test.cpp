// The window as a lesson uses it, driven offscreen: live mode against the independent
// command sequence, the note on a misleading command, the views remembered between runs,
// saving and copying a pane, the projector scale, English, the zoom window and the
// keyboard's way to the inspector and the menu.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <memory>
#include <string>
#include <variant>

#include "codec/commands.h"
#include "frontend/files/npy_writer.h"
#include "frontend/layout/form1_layout.h"
#include "frontend/layout/pane_reading.h"
#include "frontend/layout/view_captions.h"
#include "frontend/lesson/difference_picture.h"
#include "frontend/lesson/subband_histogram.h"
#include "live_lesson.h"
#include "pictures/image_bridge.h"
#include "pictures/picture_loader.h"
#include "plane_bits.h"
#include "window_controls.h"
#include "workbench/coefficient_view.h"
#include "workbench/file_list.h"
#include "workbench/form1.h"
#include "workbench/load_failure.h"
#include "workbench/pane_inspector.h"
#include "workbench/pane_view.h"
#include "workbench/view_legend.h"
#include "workbench/window_language.h"
#include "workbench/window_options.h"
#include "workbench/zoom_window.h"

using namespace wavebench;
using test::child;
using test::painted;

namespace {

// The bare file name serves twice: it picks the entry in the window's list, and it is the path
// from which the reference workbenches load the same picture.
const QString kPicture = QStringLiteral("colours.jpg");

// One letter from U+0400 to U+04FF is enough, so a caption translated halfway still counts as
// Cyrillic. Digits, Latin letters and the quotes « » lie outside the range, and an empty text
// gives false.
bool hasCyrillic(const QString& text) {
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
}

// The workbench a plain command sequence leaves, with no window in between.
Workbench independentRun(const QString& file, std::initializer_list<Command> before,
                         const Settings& settings, std::initializer_list<Command> after) {
    Workbench bench;
    showPicture(bench, loadPictureFile(file.toStdString()));
    for (Command command : before) runCommand(bench, command);
    // The settings change between the two command groups, so the first group runs with the
    // defaults and the second with the given text, as if a user had edited the fields between
    // presses. With a threshold of "3" for Y, Split and YCbCr still run on the defaults and
    // Transform reads 3.
    bench.settings = settings;
    for (Command command : after) runCommand(bench, command);
    return bench;
}

// The button of Form1 that runs a command, by the layout table.
const char* buttonRunning(Command command) {
    // Controls whose runs value holds something other than a Command give a null pointer here and
    // are passed over. The first match wins.
    for (const ControlSpec& control : kForm1Controls) {
        const auto* runs = std::get_if<Command>(&control.runs);
        // The name goes on as a C string, so the table's names have to end in a zero byte.
        if (runs != nullptr && *runs == command) return control.name.data();
    }
    // The caller hands the result straight to click, so a command in the shared lesson needs a
    // button in the table.
    return nullptr;
}

}  // namespace

// Drives a real Form1 with keys and clicks and compares its workbench with one that ran the same
// commands with no window. Qt Test calls init before and cleanup after each test function, and
// once per row for those with a _data partner, so a test starts with its own folder and window.
// Tests of remembered settings replace that window through openWindow.
class LessonTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void liveRebuildsFromTheAnalysedChannels();
    void liveWaitsForNumbers_data();
    void liveWaitsForNumbers();
    void liveNeedsAYCbCrPress();
    void liveLessonGivesTheLayersPanes();
    void withoutLiveTypingChangesNoPane();
    void noteOnRebuiltChannels();
    void noteOnDifferingCounts();
    void viewsRemembered();
    void liveAndScaleAndLanguageRemembered();
    void legendOnlyWhileAViewIsOn();
    void saveAndCopy();
    void saveFailureIsTold();
    void scale_data();
    void scale();
    void english();
    void captionsTranslated();
    void zoomWindow();
    void histograms();
    void keyboardInspector();
    void menuByKeyboard();
    void doubleClickLoads();
    void tooltipBesideThePaneAtOnce();
    void commandLine_data();
    void commandLine();

  private:
    // Called without settings, it opens a window that neither reads remembered choices nor passes
    // its own on to a later one.
    void openWindow(QSettings* remembered = nullptr);
    void loadFile(const QString& name);
    void click(const char* name) { test::clickButton(*window_, name); }
    // Loads the picture, splits it into RGB, converts to YCbCr, transforms and restores, with
    // whatever the fields hold at that moment. The order matters because each button works on what
    // the one before it left.
    void cycle() {
        loadFile(kPicture);
        for (const char* name : {"Command2", "Command3", "Command6", "Command5"}) click(name);
    }
    // The keys replace the old text: typing 40 and then 3 leaves a threshold of 3, not 403.
    void type(const char* fieldName, const char* keys) {
        test::typeInto(*window_, fieldName, keys);
    }
    // The pane's name in the core is also the object name of its widget, which is how an id leads
    // to the view.
    PaneView* paneView(PaneId id) {
        return child<PaneView>(*window_, std::string(paneName(id)).c_str());
    }
    bool panesMatch(const Workbench& reference);
    // Two windows opened in one test use this same path, which is how the second run finds what
    // the first one stored.
    QString settingsPath() const { return dir_->filePath("settings.ini"); }

    // Declared before the window so that the window is destroyed first, since members go in
    // reverse order of declaration.
    std::unique_ptr<test::PictureFolder> dir_;
    std::unique_ptr<Form1> window_;
};

// The folder has to be ready before the window opens, because the tests pick their picture from
// the window's file list.
void LessonTest::init() {
    dir_ = std::make_unique<test::PictureFolder>(QStringLiteral(WAVEBENCH_SAMPLES "/colours.jpg"));
    QVERIFY(dir_->ready());
    openWindow();
}

// The tooltip and the window language belong to the whole process and not to one window. Without
// this reset a test that switched to English would leave the next one searching for Russian
// captions in an English window.
void LessonTest::cleanup() {
    QToolTip::hideText();
    window_.reset();
    setWindowLanguage(Language::Russian);
    dir_.reset();
}

// The old window is destroyed before the new one is made, so two never exist side by side. A
// failed QVERIFY here returns from this helper alone: the test is marked as failed, but its body
// goes on.
void LessonTest::openWindow(QSettings* remembered) {
    window_.reset();
    window_ = test::shownWindow(remembered);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void LessonTest::loadFile(const QString& name) {
    test::loadListedFile(*window_, name);
}

// Compares exactly, in three steps: the panes in the workbench, the pixels the widgets paint, and
// the wave planes. The painted pixels are held against the plain pane image, so it can succeed
// only at scale 1 and with the coefficient panes showing their colour words.
bool LessonTest::panesMatch(const Workbench& reference) {
    const Workbench& bench = window_->workbench();
    for (PaneId id : kAllPanes) {
        if (bench.panes[id] != reference.panes[id]) return false;
        if (painted(paneView(id)) != imageFromPane(reference.panes[id])) return false;
    }
    for (Channel c : kChannels) {
        // The planes hold floats, so a difference in a coefficient is caught here even where both
        // pictures come out alike.
        if (!test::sameBits(bench.wave(c), reference.wave(c))) return false;
    }
    return true;
}

void LessonTest::liveRebuildsFromTheAnalysedChannels() {
    cycle();
    window_->setLive(true);
    type("PogrY", "40");
    // Typed faster than the wait: nothing rebuilt on the way at "4". (How soon the rebuild
    // shows is measured by wavebench_window_bench, not here.)
    QCOMPARE(window_->workbench().cycle.lastTransform->of(Channel::Y).threshold, 5);
    // Polls, because the rebuild comes from a timer some while after the last key. Waiting for 40
    // before typing 3 makes sure that two separate rebuilds take place.
    QTRY_COMPARE(window_->workbench().cycle.lastTransform->of(Channel::Y).threshold, 40);
    type("PogrY", "3");
    QTRY_COMPARE(window_->workbench().cycle.lastTransform->of(Channel::Y).threshold, 3);

    // Exactly load, RGB, YCbCr, threshold 3, transform, restore: the edits to 40 and 3 each
    // started from the analysed channels, not from the channels the restores rebuilt.
    Settings three;
    three[Channel::Y].threshold = "3";
    const Workbench reference = independentRun(kPicture, {Command::Split, Command::YCbCr}, three,
                                               {Command::Transform, Command::Restore});
    QVERIFY(panesMatch(reference));
    // The record of the last transform names its input as well, so the rule is checked directly
    // and not just through equal pictures.
    QCOMPARE(window_->workbench().cycle.lastTransform->input, ChannelOrigin::Analysed);
    // Transforming the rebuilt channels instead gives another picture: the test can fail.
    Workbench fromRebuilt = independentRun(kPicture, {Command::Split, Command::YCbCr}, Settings{},
                                           {Command::Transform, Command::Restore});
    // This workbench has already been through one restore, so the second Transform reads rebuilt
    // channels. Its settings are the same as the reference's, which leaves the input as the
    // difference that matters.
    fromRebuilt.settings = three;
    runCommand(fromRebuilt, Command::Transform);
    runCommand(fromRebuilt, Command::Restore);
    QVERIFY(fromRebuilt.panes[PaneId::PictureF] != reference.panes[PaneId::PictureF]);
    QVERIFY(window_->noteText().isEmpty());

    // A level count too: corrected in its field as a button would.
    type("CountY", "9");
    // The 9 comes back as 7, both in the recorded transform and in the field. A side of 128 halves
    // down to 1 in seven steps.
    QTRY_COMPARE(window_->workbench().cycle.lastTransform->of(Channel::Y).levelCount, 7);
    QCOMPARE(child<QLineEdit>(*window_, "CountY")->text(), QStringLiteral("7"));
}

// A rebuild is noticed by the recorded threshold leaving its default of 10, so a row marked true
// must type a number that does not come out as 10. A new row with "10" would time out although the
// rebuild ran.
void LessonTest::liveWaitsForNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("rebuilds");
    // An empty field and a lone minus are stages on the way to a number, so live mode has to wait
    // there without rebuilding or complaining.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("sign_alone") << "-" << false;
    QTest::newRow("comma") << "2,5" << false;
    QTest::newRow("letters_after") << "4a" << false;
    QTest::newRow("full_stop") << "2.5" << true;
    QTest::newRow("negative") << "-3" << true;
    QTest::newRow("blanks_around") << " 12 " << true;
}

void LessonTest::liveWaitsForNumbers() {
    QFETCH(QString, typed);
    QFETCH(bool, rebuilds);
    cycle();
    window_->setLive(true);
    // A full copy and not a reference, since the window's own workbench may change while the test
    // waits.
    const Workbench before = window_->workbench();
    QLineEdit* field = child<QLineEdit>(*window_, "PogrCr");
    field->setFocus();
    field->selectAll();
    // The old text is deleted with a key of its own, so the empty row is a real edit too, although
    // it then types nothing.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, typed);
    // Makes sure the field took the keys as they were typed. If it refused the letter in "4a", the
    // row would be testing "4" instead.
    QCOMPARE(field->text(), typed);
    // The default threshold of Cr is 10; a rebuild records the typed one.
    const auto recorded = [this] {
        // Reads the workbench afresh at each call, because QTRY_VERIFY evaluates its expression
        // again and again until it holds.
        return window_->workbench().cycle.lastTransform->of(Channel::Cr).threshold;
    };
    if (rebuilds) {
        QTRY_VERIFY(recorded() != 10);
    } else {
        // Well past the rebuild's wait.
        QTest::qWait(400);
        QCOMPARE(recorded(), 10);
        QVERIFY(panesMatch(before));
    }
}

void LessonTest::liveNeedsAYCbCrPress() {
    window_->setLive(true);
    loadFile(kPicture);
    // Stops after the split into RGB. Without the YCbCr press there are no analysed channels for
    // live mode to start from, so typing must leave the panes alone.
    click("Command2");
    const Workbench before = window_->workbench();
    type("PogrY", "3");
    // Nothing is expected to happen, so there is no condition to poll for. A fixed wait longer
    // than the rebuild's delay takes its place.
    QTest::qWait(400);
    QVERIFY(panesMatch(before));
    QVERIFY(!window_->workbench().cycle.lastTransform);
    // A clearing forgets the kept channels too.
    click("Command3");
    // The YCbCr press just before gives live mode something to start from and this clearing takes
    // it away, so the edit to 7 must again do nothing.
    click("Command4");
    const Workbench cleared = window_->workbench();
    type("PogrY", "7");
    QTest::qWait(400);
    QVERIFY(panesMatch(cleared));
}

// The lesson the page is held to as well (tests/support/live_lesson.h): after a second
// transform, of rebuilt channels, a threshold moved in live mode rebuilds from the YCbCr
// press, every pane as the layer's live rule leaves it.
void LessonTest::liveLessonGivesTheLayersPanes() {
    loadFile(kPicture);
    for (Command command : test::kLiveLessonCommands) click(buttonRunning(command));
    // The lesson ends on a transform of rebuilt channels, which raises the note. Checking that it
    // is there now gives the empty note at the end its meaning: the live rebuild removed it.
    QVERIFY(!window_->noteText().isEmpty());
    window_->setLive(true);
    // The temporary strings supply the closing zero byte and live until the end of the whole call,
    // long enough for the typing.
    type(std::string(fieldName(test::kLiveLessonField)).c_str(),
         std::string(test::kLiveLessonText).c_str());
    const int threshold = std::stoi(std::string(test::kLiveLessonText));
    QTRY_COMPARE(window_->workbench().cycle.lastTransform->of(Channel::Y).threshold, threshold);

    const Picture picture = loadPictureFile(kPicture.toStdString());
    const auto expected = std::make_unique<Workbench>(test::liveLesson(picture));
    QVERIFY(panesMatch(*expected));
    QCOMPARE(window_->workbench().cycle.lastTransform->input, ChannelOrigin::Analysed);
    QVERIFY(window_->noteText().isEmpty());
    // Rebuilt from what the last transform read, PictureF comes out otherwise: the
    // comparison tells the two rules apart.
    const auto otherRule =
        std::make_unique<Workbench>(test::liveLessonFromTheLastTransformsInput(picture));
    QVERIFY(otherRule->panes[PaneId::PictureF] != expected->panes[PaneId::PictureF]);
}

void LessonTest::withoutLiveTypingChangesNoPane() {
    cycle();
    const Workbench before = window_->workbench();
    type("PogrY", "40");
    type("PogrY", "3");
    QTest::qWait(400);
    QVERIFY(panesMatch(before));
    // The plain size shows that neither the legend nor the note has taken up room below the
    // controls.
    QCOMPARE(window_->size(), QSize(720, 510));
}

void LessonTest::noteOnRebuiltChannels() {
    cycle();
    QVERIFY(window_->noteText().isEmpty());
    QCOMPARE(window_->size(), QSize(720, 510));
    click("Command6");  // the channels the restore rebuilt
    const QString note = window_->noteText();
    QVERIFY2(note.contains(QStringLiteral("«Разложить в YCbCr»")), qPrintable(note));
    // The note makes the window taller than its plain 510. The height has to return once the note
    // goes, which is checked at the end.
    QVERIFY(window_->height() > 510);
    // The command itself ran as described: the rebuilt channels were transformed.
    const Workbench reference =
        independentRun(kPicture, {Command::Split, Command::YCbCr}, Settings{},
                       {Command::Transform, Command::Restore, Command::Transform});
    QVERIFY(panesMatch(reference));
    // Starting from the source again takes the note away.
    click("Command3");
    click("Command6");
    QVERIFY(window_->noteText().isEmpty());
    QCOMPARE(window_->size(), QSize(720, 510));
}

void LessonTest::noteOnDifferingCounts() {
    loadFile(kPicture);
    for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
    // Set after the transform has run, so the new counts reach the restore alone. Y was
    // transformed with 5 levels and is restored with 3, Cb was transformed with 4 and is restored
    // with 7, and Cr keeps its count and must be missing from the note.
    child<QLineEdit>(*window_, "CountY")->setText("3");
    child<QLineEdit>(*window_, "CountCb")->setText("9");  // corrected to 7
    click("Command5");
    const QString note = window_->noteText();
    QVERIFY2(note.contains(QStringLiteral("Y: преобразование 5, восстановление 3")),
             qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("Cb: преобразование 4, восстановление 7")),
             qPrintable(note));
    QVERIFY2(!note.contains(QStringLiteral("Cr:")), qPrintable(note));
    Settings counts;
    counts[Channel::Y].levelCount = "3";
    // Given uncorrected on purpose: the layer turns the 9 into 7 by itself, as it does for the
    // window.
    counts[Channel::Cb].levelCount = "9";
    Workbench reference = independentRun(
        kPicture, {Command::Split, Command::YCbCr, Command::Transform}, counts, {Command::Restore});
    QVERIFY(panesMatch(reference));
    // Restoring with the counts the transform used: no note.
    child<QLineEdit>(*window_, "CountY")->setText("5");
    child<QLineEdit>(*window_, "CountCb")->setText("4");
    click("Command5");
    QVERIFY(window_->noteText().isEmpty());
}

void LessonTest::viewsRemembered() {
    {
        // The block ends the life of this QSettings, which writes its values to the file on
        // destruction. The second object below then reads them as a new run would.
        QSettings remembered(settingsPath(), QSettings::IniFormat);
        openWindow(&remembered);
        loadFile(kPicture);
        for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
        // Ctrl+2: all three in the magnitude view.
        QTest::keyClick(window_.get(), Qt::Key_2, Qt::ControlModifier);
        for (Channel c : kChannels) {
            const PaneId id = coefficientPane(c);
            const auto drawn =
                drawnCoefficients(window_->workbench(), id, CoefficientDrawing::Magnitude);
            QVERIFY(drawn);
            QCOMPARE(painted(paneView(id)), imageFromPane(*drawn));
        }
        // Closed while the settings object it was given still exists.
        window_.reset();
    }
    // The next run starts in the remembered view; a window without settings does not.
    QSettings remembered(settingsPath(), QSettings::IniFormat);
    openWindow(&remembered);
    loadFile(kPicture);
    for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
    const auto drawn =
        drawnCoefficients(window_->workbench(), PaneId::PictureWY, CoefficientDrawing::Magnitude);
    QCOMPARE(painted(paneView(PaneId::PictureWY)), imageFromPane(*drawn));
    QVERIFY(child<ViewLegend>(*window_, "ViewLegend")->isVisible());

    // Ctrl+1 goes back to the colour words, remembered as well.
    QTest::keyClick(window_.get(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(painted(paneView(PaneId::PictureWY)),
             imageFromPane(window_->workbench().panes[PaneId::PictureWY]));
    // Read from the object the window was given, so the change is visible without waiting for the
    // file. The view is stored as the number of its enumerator.
    QCOMPARE(remembered.value("views").toInt(), static_cast<int>(CoefficientView::Words));
    QCOMPARE(window_->size(), QSize(720, 510));

    // Opened without settings, so it must start on the colour words.
    openWindow();
    loadFile(kPicture);
    for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
    QCOMPARE(painted(paneView(PaneId::PictureWY)),
             imageFromPane(window_->workbench().panes[PaneId::PictureWY]));
}

void LessonTest::liveAndScaleAndLanguageRemembered() {
    {
        QSettings remembered(settingsPath(), QSettings::IniFormat);
        openWindow(&remembered);
        // No pane is given, so this is the menu of the window itself. The caller owns it and
        // deletes it below.
        QMenu* menu = window_->makeContextMenu(std::nullopt);
        for (QAction* action : menu->actions()) {
            // Found by its Russian caption, which holds because the switch to English is triggered
            // last.
            if (action->text() == QStringLiteral("Живой режим")) action->trigger();
        }
        // Positions count from 0 in the order of the offered scales 1, 1.5, 2 and 3, so a
        // reordered or longer list needs a new index here.
        menu->findChild<QMenu*>("ScaleMenu")->actions()[2]->trigger();     // 2 x
        menu->findChild<QMenu*>("LanguageMenu")->actions()[1]->trigger();  // English
        delete menu;
        QVERIFY(window_->live());
        window_.reset();
        // The language outlives the window, so it is put back by hand. English after the next
        // opening can then come from the remembered settings alone.
        setWindowLanguage(Language::Russian);
    }
    QSettings remembered(settingsPath(), QSettings::IniFormat);
    openWindow(&remembered);
    QVERIFY(window_->live());
    QCOMPARE(window_->scale(), 2.0);
    QCOMPARE(windowLanguage(), Language::English);
    QCOMPARE(child<QPushButton>(*window_, "Command2")->text(), QStringLiteral("Split into RGB"));
}

void LessonTest::legendOnlyWhileAViewIsOn() {
    auto* legend = child<ViewLegend>(*window_, "ViewLegend");
    QVERIFY(!legend->isVisible());
    window_->setAllViews(CoefficientView::KeptDropped);
    QVERIFY(legend->isVisible());
    const QString words = legend->lines().join('\n');
    // The four greys the core draws kept and dropped detail with, each named by what it
    // means and not by its number, and the chosen view.
    for (const char* part : {"оставлена", "отброшена порогом", "ноль ещё до порога",
                             "средние (порог их не трогает)", "Оставленные и отброшенные"}) {
        QVERIFY2(words.contains(QString::fromUtf8(part)), qPrintable(words));
    }
    for (const char* number : {"224", "40", "88", "128"}) {
        QVERIFY2(!words.contains(QString::fromLatin1(number)), qPrintable(words));
    }
    // This line belongs to the magnitude view, so its absence shows that the legend describes the
    // chosen view alone.
    QVERIFY(!words.contains(QStringLiteral("Величина:")));
    window_->setAllViews(CoefficientView::Magnitude);
    QVERIFY(legend->lines().join('\n').contains(QStringLiteral("наибольшая |величина|")));
    window_->setAllViews(CoefficientView::Words);
    QVERIFY(!legend->isVisible());
    QCOMPARE(window_->size(), QSize(720, 510));

    // Live mode says it is on, in a line of its own.
    window_->setLive(true);
    QVERIFY(legend->isVisible());
    // With the views back on the colour words there are no swatches to explain, so the live line
    // has to stand by itself.
    QCOMPARE(legend->lines().size(), 1);
    QVERIFY(legend->lines().first().startsWith(QStringLiteral("Живой режим")));
    QVERIFY(window_->height() > 510);
    window_->setLive(false);
    QVERIFY(!legend->isVisible());
    QCOMPARE(window_->size(), QSize(720, 510));
}

void LessonTest::saveAndCopy() {
    cycle();
    // With a view switched on, the saved file must hold the view's colours. A save that took the
    // plain pane from the workbench would fail here.
    window_->setAllViews(CoefficientView::KeptDropped);
    // PNG: the colours the pane shows, exactly.
    const QString png = dir_->filePath("wy.png");
    QVERIFY(window_->savePanePng(PaneId::PictureWY, png));
    // QImage compares formats as well as pixels and a PNG may load in another format, so it is
    // converted before the comparison.
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32),
             painted(paneView(PaneId::PictureWY)));

    // .npy: the plane as the twin writes it.
    const QString npy = dir_->filePath("WaveY.npy");
    QVERIFY(window_->savePlaneNpy(Channel::Y, npy));
    QFile file(npy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Plane& wave = window_->workbench().wave(Channel::Y);
    // The type "<f4" means little-endian floats of four bytes, and the two sides give the shape of
    // the array.
    const std::string expected =
        npyBytes("<f4", wave.data(), sizeof(float), Plane::kSide, Plane::kSide);
    // The size is passed on because the bytes contain zeros, at which a plain C string would end.
    QCOMPARE(file.readAll(), QByteArray(expected.data(), static_cast<qsizetype>(expected.size())));

    // Through the menu, with the name the chooser gives.
    QString asked;
    // Stands in for the file dialog, which would otherwise wait for a user. It records the
    // suggested name and answers with a path in the test's folder.
    window_->setSaveNameChooser([&](const QString& suggested, const QString&) {
        asked = suggested;
        return dir_->filePath("chosen.png");
    });
    QMenu* menu = window_->makeContextMenu(PaneId::PictureF);
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QStringLiteral("Сохранить панель как PNG")))
            action->trigger();
    }
    delete menu;
    QCOMPARE(asked, QStringLiteral("PictureF.png"));
    QCOMPARE(QImage(dir_->filePath("chosen.png")).convertToFormat(QImage::Format_RGB32),
             painted(paneView(PaneId::PictureF)));

    // Copy: Ctrl+C on the focused pane.
    QApplication::clipboard()->clear();
    paneView(PaneId::PictureCb)->setFocus();
    QTest::keyClick(paneView(PaneId::PictureCb), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             painted(paneView(PaneId::PictureCb)));
}

void LessonTest::saveFailureIsTold() {
    cycle();
    // The folder does not exist and saving must not create it, so opening the file fails. Both
    // save calls have to return false and say so in the note, the picture by its path and the
    // plane by its name.
    const QString nowhere = dir_->filePath("no such folder/p.png");
    QVERIFY(!window_->savePanePng(PaneId::Picture1, nowhere));
    QVERIFY2(window_->noteText().contains(nowhere), qPrintable(window_->noteText()));
    QVERIFY(!window_->savePlaneNpy(Channel::Cr, dir_->filePath("no such folder/p.npy")));
    QVERIFY(window_->noteText().contains(QStringLiteral("WaveCr")));
    QVERIFY(!QFile::exists(nowhere));
}

// The sizes are the plain ones times the factor: at 1.5 the window is 720 x 1.5 = 1080 by 510 x
// 1.5 = 765, and a pane side is 128 x 1.5 = 192.
void LessonTest::scale_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("paneSide");
    QTest::newRow("1") << 1.0 << QSize(720, 510) << 128;
    QTest::newRow("1.5") << 1.5 << QSize(1080, 765) << 192;
    QTest::newRow("2") << 2.0 << QSize(1440, 1020) << 256;
    QTest::newRow("3") << 3.0 << QSize(2160, 1530) << 384;
}

void LessonTest::scale() {
    QFETCH(double, factor);
    QFETCH(QSize, window);
    QFETCH(int, paneSide);
    cycle();
    window_->setScale(factor);
    QCOMPARE(window_->size(), window);
    PaneView* view = paneView(PaneId::PictureF);
    QCOMPARE(view->contentsRect().size(), QSize(paneSide, paneSide));
    const QRect place = view->geometry();
    // The positions grow along with the sizes: at 1.5 the corner moves from (8, 352) to (12, 528).
    QCOMPARE(place.topLeft(), QPoint(qRound(8 * factor), qRound(352 * factor)));
    // Nearest neighbour: every shown pixel is the colour of its pane pixel.
    const QImage shown = painted(view);
    const QImage pane = imageFromPane(window_->workbench().panes[PaneId::PictureF]);
    // Steps of 7 and 5 take a sample of the pixels, which keeps the test quick and still lands at
    // varying places inside the enlarged ones.
    for (int y = 0; y < paneSide; y += 7) {
        for (int x = 0; x < paneSide; x += 5) {
            // Integer division finds the pane pixel below a shown one. At a side of 192, x = 5
            // gives 5 x 128 / 192 = 3 after rounding down.
            const int px = x * 128 / paneSide;
            const int py = y * 128 / paneSide;
            QCOMPARE(shown.pixel(x, y), pane.pixel(px, py));
        }
    }
    window_->setScale(1.0);
    QCOMPARE(window_->size(), QSize(720, 510));
    // The widget is 132 wide for a pane of 128, which leaves a border of 2 on each side. The same
    // view pointer is used throughout, so rescaling has to keep the widget.
    QCOMPARE(view->geometry(), QRect(8, 352, 132, 132));
}

void LessonTest::english() {
    cycle();
    window_->setLanguage(Language::English);
    QCOMPARE(child<QPushButton>(*window_, "Command3")->text(), QStringLiteral("Convert to YCbCr"));
    QCOMPARE(child<QLabel>(*window_, "Label14")->text(), QStringLiteral("Threshold:"));
    QVERIFY(
        child<QPushButton>(*window_, "Command1")->text().startsWith(QStringLiteral("Load file ")));
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        QVERIFY2(!hasCyrillic(label->text()), qPrintable(label->text()));
    }
    for (QPushButton* button : window_->findChildren<QPushButton*>()) {
        QVERIFY2(!hasCyrillic(button->text()), qPrintable(button->text()));
    }
    // Menus, the inspector with its figures, the note and a load failure's message.
    QMenu* menu = window_->makeContextMenu(PaneId::PictureWY);
    for (QAction* action : menu->actions()) {
        // The entry for Russian is written in Russian whatever the window language, so it is the
        // one exception.
        QVERIFY2(!hasCyrillic(action->text()) || action->text() == QStringLiteral("Русский"),
                 qPrintable(action->text()));
    }
    delete menu;
    // The legend's swatches too.
    window_->setAllViews(CoefficientView::KeptDropped);
    const QString legend = child<ViewLegend>(*window_, "ViewLegend")->lines().join('\n');
    QVERIFY2(!hasCyrillic(legend), qPrintable(legend));
    window_->setAllViews(CoefficientView::Words);
    auto* inspector = window_->findChild<PaneInspector*>();
    // A restored picture and a coefficient plane get different figures, so the texts of both are
    // joined and checked together.
    const QString tip =
        inspector->text(PaneId::PictureF, 3, 3) + inspector->text(PaneId::PictureWY, 20, 40);
    QVERIFY2(!hasCyrillic(tip), qPrintable(tip));
    QVERIFY(tip.contains(QStringLiteral("Loss of the cycle")));
    // A second transform without a new YCbCr press raises the note, this time in English.
    click("Command6");
    QVERIFY2(window_->noteText().contains(QStringLiteral("“Convert to YCbCr”")),
             qPrintable(window_->noteText()));
    const QString failure =
        loadFailureText(PictureLoadReason::Missing, QStringLiteral("x.png"), false);
    QCOMPARE(failure,
             QStringLiteral("The file “x.png” could not be loaded. There is no such file."));

    // And back: the described Russian, exactly.
    window_->setLanguage(Language::Russian);
    for (const ControlSpec& spec : kForm1Controls) {
        if (spec.kind != ControlKind::Label) continue;
        QCOMPARE(child<QLabel>(*window_, std::string(spec.name).c_str())->text(),
                 QString::fromUtf8(spec.text.data(), static_cast<qsizetype>(spec.text.size())));
    }
    // No command has run since the note appeared, so the standing note must itself be translated
    // when the language changes.
    QVERIFY(window_->noteText().contains(QStringLiteral("«Разложить в YCbCr»")));
}

void LessonTest::captionsTranslated() {
    QVERIFY(setWindowLanguage(Language::English));
    QStringList captions;
    for (const ControlSpec& spec : kForm1Controls) {
        captions << QString::fromUtf8(spec.text.data(), static_cast<qsizetype>(spec.text.size()));
    }
    captions << QString::fromUtf8(kLoadCaption.data())
             << QString::fromUtf8(kLoadCaptionPrefix.data());
    for (const ControlSpec& spec : kForm1Controls) {
        // Captions without Cyrillic have nothing to translate and are skipped. The rest must lose
        // their last Cyrillic letter in English, so a new caption in the table fails here until it
        // has a translation.
        if (!hasCyrillic(
                QString::fromUtf8(spec.text.data(), static_cast<qsizetype>(spec.text.size())))) {
            continue;
        }
        const QString english = layoutCaption(spec.text);
        QVERIFY2(!hasCyrillic(english), qPrintable(english));
    }
    for (std::string_view caption : {kLoadCaption, kLoadCaptionPrefix}) {
        QVERIFY(!hasCyrillic(layoutCaption(caption)));
    }
    for (CoefficientView view :
         {CoefficientView::Words, CoefficientView::Magnitude, CoefficientView::KeptDropped}) {
        QVERIFY2(!hasCyrillic(viewCaption(view)), qPrintable(viewCaption(view)));
    }
    QVERIFY(setWindowLanguage(Language::Russian));
    QCOMPARE(viewCaption(CoefficientView::Words),
             QString::fromUtf8(kCoefficientViewCaptions[0].data()));
}

void LessonTest::zoomWindow() {
    loadFile(kPicture);
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::Picture1);
    QVERIFY(zoom->isVisible());
    zoom->setZoom(3);
    // Enlarging three times turns the side of 128 into 384.
    QCOMPARE(test::zoomShown(*zoom), paneView(PaneId::Picture1)->image().scaled(384, 384));
    // Pane pixel (10, 20) covers x from 30 to 32 and y from 60 to 62, and the point tested, (32,
    // 61), lies on the edge of that block.
    QCOMPARE(test::zoomShown(*zoom).pixel(3 * 10 + 2, 3 * 20 + 1),
             paneView(PaneId::Picture1)->image().pixel(10, 20));

    zoom->setMode(ZoomWindow::Mode::Difference);
    // Nothing has been restored yet, so there is no pair of pictures to subtract and the zoom
    // window shows an empty image.
    QVERIFY(test::zoomShown(*zoom).isNull());
    // It follows the commands: after the restore, the difference and its factor.
    for (const char* name : {"Command2", "Command3", "Command6", "Command5"}) click(name);
    const Workbench& bench = window_->workbench();
    const DifferencePicture diff =
        differencePicture(bench.panes[PaneId::Picture1], bench.panes[PaneId::PictureF]);
    QCOMPARE(test::zoomShown(*zoom), imageFromPane(diff.pane).scaled(384, 384));
    // The factor is taken from the difference just computed, so the caption has to name the
    // amplification that was really used.
    QVERIFY2(zoom->captionText().contains(QStringLiteral("усилено в %1 раз").arg(diff.factor)),
             qPrintable(zoom->captionText()));
    click("Command4");
    QVERIFY(test::zoomShown(*zoom).isNull());
}

void LessonTest::histograms() {
    loadFile(kPicture);
    for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
    ZoomWindow* zoom = window_->openZoomWindow(PaneId::PictureWY);
    zoom->setMode(ZoomWindow::Mode::Histograms);
    // Y at 5 levels: the averages row and five rows of three subbands.
    QCOMPARE(test::zoomShown(*zoom).height() % 6, 0);
    QVERIFY(zoom->captionText().contains(QStringLiteral("порог 5")));
    const auto histograms = subbandHistograms(window_->workbench(), PaneId::PictureWY, 64);
    // One subband of averages and 5 levels with 3 subbands of details: 1 + 5 x 3 = 16.
    QCOMPARE(histograms.size(), std::size_t{16});
    // Each subband counts each of its coefficients once: 4 x 4 averages, then 4 x 4 ...
    // 64 x 64 details, 128 x 128 in all.
    int all = 0;
    for (const SubbandHistogram& h : histograms) {
        int counted = 0;
        for (int c : h.counts) counted += c;
        QCOMPARE(counted, h.values);
        // Each level halves the side: level 1 gives 64 and level 5 gives 4. The sum is 16 + 3 x
        // (16 + 64 + 256 + 1024 + 4096) = 16384, which is 128 x 128.
        const int side = 128 >> h.place.level;
        QCOMPARE(h.values, side * side);
        all += h.values;
    }
    QCOMPARE(all, 128 * 128);
    // A pane that shows no plane has none.
    zoom->setPane(PaneId::PictureY);
    QVERIFY(test::zoomShown(*zoom).isNull());
}

void LessonTest::keyboardInspector() {
    cycle();
    PaneView* view = paneView(PaneId::PictureY);
    view->setFocus();
    QVERIFY(!view->markedPixel());
    QTest::keyClick(view, Qt::Key_Right);
    // With no mark yet, the first arrow key puts one at the centre and does not move it. Later
    // arrows go one pixel at a time, so Right and Up lead to (65, 63).
    QCOMPARE(*view->markedPixel(), QPoint(64, 64));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(*view->markedPixel(), QPoint(65, 63));
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(QStringLiteral("x 65, y 63")), qPrintable(QToolTip::text()));
    // The marks are on the border: the drawable area is the pane's, unchanged.
    QCOMPARE(painted(view), imageFromPane(window_->workbench().panes[PaneId::PictureY]));
    // Held inside the pane.
    for (int i = 0; i < 80; ++i) QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(*view->markedPixel(), QPoint(0, 63));
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->markedPixel());
    QTRY_VERIFY(!QToolTip::isVisible());
}

void LessonTest::menuByKeyboard() {
    PaneView* view = paneView(PaneId::PictureWCb);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    // The key click has already returned with the menu still open, so the menu must be shown
    // without blocking. A menu that ran its own event loop would hold the test at the key press.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Слова цвета"));
    menu->close();
    // The Menu key sends the toolkit's keyboard context menu event.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view, &event);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    menu->close();
}

void LessonTest::doubleClickLoads() {
    auto* list = child<FileList>(*window_, "File1");
    const QList<QListWidgetItem*> items = list->findItems(kPicture, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // The rectangle is in the viewport's coordinates, which is why the clicks go to the viewport
    // and not to the list itself.
    const QPoint at = list->visualItemRect(items.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Follows a plain click at the same point, the order in which a real double click arrives.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    Workbench reference;
    showPicture(reference, loadPictureFile(kPicture.toStdString()));
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == reference.panes[PaneId::Picture1]);
}

void LessonTest::tooltipBesideThePaneAtOnce() {
    cycle();
    for (PaneId id : {PaneId::Picture1, PaneId::PictureWY, PaneId::PictureF}) {
        PaneView* view = paneView(id);
        QToolTip::hideText();
        // Qt hides a tooltip after a short delay, so the test waits until it is gone. Otherwise
        // the tip of the previous pane could satisfy the check below.
        QTRY_VERIFY(!QToolTip::isVisible());
        // One move is enough: no wait for a still pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), view->mapToGlobal(QPointF(40, 40)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move before it returns and the check follows at once, so a
        // tooltip started by a timer would fail.
        QApplication::sendEvent(view, &move);
        QVERIFY2(QToolTip::isVisible(), paneName(id).data());
        QWidget* tip = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // QToolTip does not hand out its widget, so it is looked up among the top-level
            // windows by the object name Qt gives it.
            if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible()) {
                tip = widget;
            }
        }
        QVERIFY(tip != nullptr);
        // Both rectangles are in global coordinates, since the tip is a window of its own.
        const QRect pane(view->mapToGlobal(QPoint(0, 0)), view->size());
        QVERIFY2(!tip->geometry().intersects(pane), paneName(id).data());
        // On the screen from top to bottom, the tall figures of PictureF included.
        const QRect screen = view->screen()->availableGeometry();
        QVERIFY2(screen.contains(tip->geometry()), paneName(id).data());
    }
}

void LessonTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("live");
    QTest::addColumn<double>("scale");  // 0: not given
    QTest::addColumn<int>("language");  // -1: not given
    // Holds a part of the expected message. An empty text means that parsing must succeed.
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << false << 0.0 << -1 << "";
    QTest::newRow("all_three") << QStringList{"--live", "--scale", "2", "--lang", "en"} << true
                               << 2.0 << static_cast<int>(Language::English) << "";
    QTest::newRow("with_equals") << QStringList{"--scale=1.5", "--lang=ru"} << false << 1.5
                                 << static_cast<int>(Language::Russian) << "";
    QTest::newRow("scale_not_offered")
        << QStringList{"--scale", "4"} << false << 0.0 << -1 << "масштаб «4» не подходит";
    QTest::newRow("scale_missing")
        << QStringList{"--scale"} << false << 0.0 << -1 << "масштаб «» не подходит";
    QTest::newRow("language_unknown")
        << QStringList{"--lang", "de"} << false << 0.0 << -1 << "язык «de» не подходит";
    // Qt reads such options itself, so the parser has to pass over them without an error.
    QTest::newRow("qt_options_left_alone")
        << QStringList{"-style", "fusion"} << false << 0.0 << -1 << "";
}

void LessonTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, live);
    QFETCH(double, scale);
    QFETCH(int, language);
    QFETCH(QString, error);
    const ParsedWindowOptions parsed = parseWindowOptions(arguments);
    if (!error.isEmpty()) {
        QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
        // A refused command line is judged by its message alone; the option columns of such a row
        // are not compared.
        return;
    }
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    // Options that were not given are turned into the table's marks: false, 0 and -1. A missing
    // live option and a live option that is off therefore look the same here.
    QCOMPARE(parsed.options.live.value_or(false), live);
    QCOMPARE(parsed.options.scale.value_or(0.0), scale);
    QCOMPARE(parsed.options.language ? static_cast<int>(*parsed.options.language) : -1, language);
}

// Supplies a main function that creates the QApplication and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(LessonTest)
#include "lesson_test.moc"
