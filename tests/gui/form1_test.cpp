/*
 * Drives a shown Form1 window with simulated clicks and keys and compares the outcome with a
 * Workbench that is computed without the window. QtTest calls init and cleanup around each test
 * and each data row: init writes the sample files, makes their directory the current one and then
 * builds the window, since the tests load files by bare name. The usual path is to copy the
 * window's workbench or start a fresh one, apply the same step to the window and to the copy, and
 * pass the copy to verifyPanesMatch. Messages of failed loads are collected in failures_, so the
 * tests can read their words.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "codec/commands.h"
#include "colour/display.h"
#include "pictures/image_bridge.h"
#include "pictures/picture_loader.h"
#include "plane_bits.h"
#include "window_controls.h"
#include "workbench/file_list.h"
#include "workbench/form1.h"
#include "workbench/icons/window_icon_pixels.h"
#include "workbench/pane_view.h"

using namespace wavebench;

namespace {

// The load button's caption while no file is selected. With a selection the tests expect a space
// and the file name after it.
const QString kLoad = QStringLiteral("Загрузить файл");
// The doubled backslashes are escapes for single ones. The string holds no forward slash, so where
// a backslash is no separator the whole of it is one file name.
const QString kFallback = QStringLiteral("e:\\razlozh2\\kot.jpg");

// The files every test's window lists, made afresh in a temporary directory.
const QStringList kListedFiles = {"a_good.png", "b_small.png", "c_bad.png"};
// A pane shows 128 x 128 pixels, so of 150 x 140 the last 22 columns and the last 12 rows are cut
// off.
constexpr int kGoodWidth = 150;  // wider and taller than a pane, so the load cuts it
constexpr int kGoodHeight = 140;
// Smaller than a pane both ways: 88 columns on the right and 98 rows below stay background.
constexpr int kSmallWidth = 40;
constexpr int kSmallHeight = 30;

// A picture whose every pixel differs from its neighbours in a way that a wrong offset,
// swapped channel or flipped axis would show.
QColor patternColour(int x, int y) {
    // For x = 10, y = 20 this gives red 20, green 60 and blue 217. Within a pane's 128 x 128
    // pixels red alone tells the columns apart and green alone the rows, because neither repeats
    // in that range.
    return QColor(x * 2 % 256, y * 3 % 256, (x * y + 17) % 256);
}

// QVERIFY in a helper like this leaves only the helper. The failure is recorded, but the caller
// runs on.
void writePattern(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.setPixelColor(x, y, patternColour(x, y));
    }
    // The format is given outright, so the suffix of the path does not choose it: even a name
    // ending in .jpg gets PNG content. PNG loses nothing, which the pixel for pixel comparisons
    // need.
    QVERIFY(image.save(path, "PNG"));
}

// Paints what a loaded pattern should give: the picture pixel for pixel from the top-left
// corner, the background where it does not reach.
void paintExpectedPattern(Pane& pane, int width, int height) {
    // Sets all pixels of the pane, so the result does not depend on what the pane held before.
    for (int y = 0; y < pane.height(); ++y) {
        for (int x = 0; x < pane.width(); ++x) {
            if (x < width && y < height) {
                const QColor c = patternColour(x, y);
                pane.pset(x, y, colourWord(c.red(), c.green(), c.blue()));
            } else {
                pane.pset(x, y, kBackgroundWord);
            }
        }
    }
}

using test::child;
using test::painted;

}  // namespace

// QtTest runs the private slots in the order they are declared and feeds each test from the slot
// of the same name ending in _data, if there is one.
class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowAsAWhole();
    void startState();
    void selectingFiles();
    void loadingAGoodFile_data();
    void loadingAGoodFile();
    void loadingFailures_data();
    void loadingFailures();
    void fallbackWhenNothingIsSelected();
    void fullCycleMatchesTheCore();
    void clearAndRestoreAfterClear();
    void countCorrectionShowsInTheField_data();
    void countCorrectionShowsInTheField();
    void fieldEditsWaitForTheNextCommand();
    void focusOrder();

  private:
    QPushButton* button(const char* name) { return child<QPushButton>(*window_, name); }
    QLineEdit* field(const char* name) { return child<QLineEdit>(*window_, name); }
    FileList* file1() { return child<FileList>(*window_, "File1"); }
    PaneView* paneView(PaneId id) {
        // The temporary string lives until the whole expression ends, so the pointer from c_str()
        // stays good during the lookup.
        return child<PaneView>(*window_, std::string(paneName(id)).c_str());
    }
    // Selects by mouse; with Qt::ControlModifier a click on the selected item takes the selection
    // away.
    void clickFile(const QString& name, Qt::KeyboardModifiers modifiers = {});
    void click(const char* buttonName) { QTest::mouseClick(button(buttonName), Qt::LeftButton); }
    // `step` goes into the failure message only, to tell which of several comparisons in one test
    // went wrong.
    void verifyPanesMatch(const Workbench& reference, const char* step);

    // Must outlive the window that works in it, which is why cleanup resets window_ first.
    std::unique_ptr<QTemporaryDir> dir_;
    QString previousDir_;
    std::unique_ptr<Form1> window_;
    // Messages the window handed to its load failure notifier since init, oldest first. An empty
    // list means that no load has failed.
    QStringList failures_;
};

// A failed check leaves init at once, and QtTest then does not run the test itself.
void Form1Test::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The prefixes a_, b_ and c_ fix the order of the names that kListedFiles expects.
    writePattern(dir_->filePath("a_good.png"), kGoodWidth, kGoodHeight);
    writePattern(dir_->filePath("b_small.png"), kSmallWidth, kSmallHeight);
    // Named like a picture but holding text, so it appears in the list and fails only when it is
    // loaded.
    QFile bad(dir_->filePath("c_bad.png"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("this is a text, not a picture\n");
    // Closing writes out what QFile still buffers, so the text is on disk before a test loads it.
    bad.close();
    // Neither of these belongs in the list.
    writePattern(dir_->filePath(".hidden.png"), 4, 4);
    // A directory with a picture's suffix: its name alone does not tell it from a picture file.
    QVERIFY(QDir(dir_->path()).mkdir("folder.png"));

    // Taken before the change of directory, so that cleanup can go back.
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));

    // Made after the files and the change of directory, because startState expects the list to be
    // filled already.
    window_ = std::make_unique<Form1>();
    failures_.clear();
    // Set before any click, so that a failed load adds a string here where the test can count and
    // read it.
    window_->setLoadFailureNotifier([this](const QString& message) { failures_ << message; });
    window_->show();
    // Painting and clicking are meaningful only once the window system has put the window on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// The order matters: the window goes first, then the process leaves the directory, and only then
// is the directory deleted. Some systems refuse to delete a process's current directory.
void Form1Test::cleanup() {
    window_.reset();
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

// Picks a file as a user would, through a real click, so the window's own reaction to the
// selection runs too.
void Form1Test::clickFile(const QString& name, Qt::KeyboardModifiers modifiers) {
    FileList* list = file1();
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    // Guards items.first() below, which needs a list that is not empty. It also makes sure that
    // the name stands in the list just once.
    QCOMPARE(items.size(), 1);
    // The list is one line high: bring the item into view before clicking it.
    list->scrollToItem(items.first());
    // An item view takes its mouse input on the viewport, and visualItemRect gives coordinates in
    // it. The rectangle is asked for after the scrolling, since scrolling moves it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(items.first()).center());
}

// Compares on three levels: the pane data, the pixels the pane widgets paint, and the planes. The
// settings are not compared; tests that care about them look at the fields.
void Form1Test::verifyPanesMatch(const Workbench& reference, const char* step) {
    const Workbench& bench = window_->workbench();
    for (PaneId id : kAllPanes) {
        // Put together before the checks, so a failure reads like "Command2: PictureR". The named
        // array also keeps the text alive for constData().
        const QByteArray where = QByteArray(step) + ": " + paneName(id).data();
        QVERIFY2(bench.panes[id] == reference.panes[id], where.constData());
        // Data that is right is not enough: a pane that was changed but not repainted would pass
        // the line above and fail here.
        QVERIFY2(painted(paneView(id)) == imageFromPane(reference.panes[id]), where.constData());
    }
    // The planes are compared on their own because they can differ from what the panes show: after
    // a clear the panes are blank while the planes remain.
    for (Channel c : kChannels) {
        const QByteArray where = QByteArray(step) + ": plane " + channelName(c).data();
        QVERIFY2(test::sameBits(bench.wave(c), reference.wave(c)), where.constData());
    }
}

// One row for each widget. The row's name is the widget's object name, and layout() finds the
// widget by it.
void Form1Test::layout_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    struct Row {
        const char* name;
        const char* className;
        int x, y, w, h;
        // nullptr switches the text check off for a label. An empty string is an expected value
        // like any other.
        const char* text;
    };
    // clang-format off
    static const Row rows[] = {
        {"Picture1",   "wavebench::PaneView",   8,  32, 132, 132, ""},
        {"PictureR",   "wavebench::PaneView", 176,  32, 132, 132, ""},
        {"PictureG",   "wavebench::PaneView", 176, 192, 132, 132, ""},
        {"PictureB",   "wavebench::PaneView", 176, 352, 132, 132, ""},
        {"PictureCr",  "wavebench::PaneView", 336,  32, 132, 132, ""},
        {"PictureY",   "wavebench::PaneView", 336, 192, 132, 132, ""},
        {"PictureCb",  "wavebench::PaneView", 336, 352, 132, 132, ""},
        {"PictureWCr", "wavebench::PaneView", 496,  32, 132, 132, ""},
        {"PictureWY",  "wavebench::PaneView", 496, 192, 132, 132, ""},
        {"PictureWCb", "wavebench::PaneView", 496, 352, 132, 132, ""},
        {"PictureF",   "wavebench::PaneView",   8, 352, 132, 132, ""},
        {"PogrCr",     "QLineEdit",           648,  48,  41,  19, "10"},
        {"CountCr",    "QLineEdit",           648, 112,  41,  19, "4"},
        {"PogrY",      "QLineEdit",           648, 208,  41,  19, "5"},
        {"CountY",     "QLineEdit",           648, 272,  41,  19, "5"},
        {"PogrCb",     "QLineEdit",           648, 368,  41,  25, "10"},
        {"CountCb",    "QLineEdit",           648, 432,  41,  25, "4"},
        {"File1",      "wavebench::FileList",   8, 168, 145,  19, ""},
        {"Command1",   "QPushButton",           8, 192, 145,  20, "Загрузить файл"},
        {"Command2",   "QPushButton",           8, 219, 145,  20, "Разложить в RGB"},
        {"Command3",   "QPushButton",           8, 246, 145,  20, "Разложить в YCbCr"},
        {"Command6",   "QPushButton",           8, 273, 145,  20, "Преобразовать в Wavelet"},
        {"Command5",   "QPushButton",           8, 300, 145,  20, "Восстановить из Wavelet"},
        {"Command4",   "QPushButton",           8, 326, 145,  20, "Очистить все окна"},
        {"Label10",    "QLabel",               16,   8, 137,  17, "Исходное изображение:"},
        {"Label11",    "QLabel",              184,   8, 137,  17, "Разложение в RGB:"},
        {"Label12",    "QLabel",              344,   8, 137,  17, "Разложение в YCrCb:"},
        {"Label13",    "QLabel",              496,   8, 137,  17, "Wavelet-преобразование:"},
        {"Label4",     "QLabel",              160,  80,  17,  17, "R"},
        {"Label5",     "QLabel",              160, 264,  17,  17, "G"},
        {"Label6",     "QLabel",              160, 416,  17,  17, "B"},
        {"Label3",     "QLabel",              320,  80,  17,  17, "Cr"},
        {"Label1",     "QLabel",              320, 248,  17,  17, "Y"},
        {"Label2",     "QLabel",              320, 416,  17,  17, "Cb"},
        {"Label7",     "QLabel",              480,  80,  17,  17, "Cr"},
        {"Label9",     "QLabel",              480, 248,  17,  17, "Y"},
        {"Label8",     "QLabel",              480, 416,  17,  17, "Cb"},
        {"Label14",    "QLabel",              640,  32,  73,  17, "Погрешность:"},
        {"Label15",    "QLabel",              648,  80,  49,  17, "Кол-во:"},
        {"Label16",    "QLabel",              648,  96,  49,  17, "преобр.:"},
        {"Label17",    "QLabel",              640, 192,  73,  17, "Погрешность:"},
        {"Label18",    "QLabel",              648, 240,  49,  17, "Кол-во:"},
        {"Label19",    "QLabel",              648, 256,  49,  17, "преобр.:"},
        {"Label20",    "QLabel",              640, 352,  73,  17, "Погрешность:"},
        {"Label21",    "QLabel",              648, 400,  49,  17, "Кол-во:"},
        {"Label22",    "QLabel",              648, 416,  49,  17, "преобр.:"},
        // Our own hint: its text is checked in windowAsAWhole.
        {"Label50",    "QLabel",              304, 492, 417,  17, nullptr},
    };
    // clang-format on
    for (const Row& row : rows) {
        // fromUtf8 keeps the Cyrillic captions intact. It turns "" into an empty string that is
        // not null, so only the rows with nullptr give the null string that layout() tests for.
        QTest::newRow(row.name) << QString::fromLatin1(row.className)
                                << QRect(row.x, row.y, row.w, row.h)
                                << (row.text ? QString::fromUtf8(row.text) : QString());
    }
}

void Form1Test::layout() {
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // The data row's name doubles as the object name to look for.
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    QWidget* widget = window_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    // The meta-object names the widget's own class with its namespace, so a plain base class in
    // the same place would fail.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    // geometry() is relative to the parent, so the next comparison means window coordinates only
    // if the window is the direct parent.
    QCOMPARE(widget->parentWidget(), window_.get());
    QCOMPARE(widget->geometry(), geometry);

    if (auto* pane = qobject_cast<PaneView*>(widget)) {
        // The outer size is 132 x 132 and the border takes 2 pixels on each side: 132 - 2 - 2 =
        // 128.
        QCOMPARE(pane->contentsRect(), QRect(2, 2, 128, 128));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!text.isNull()) QCOMPARE(label->text(), text);
        // The caption must be readable in full within the part of the label that lies
        // inside the window.
        const int visibleWidth = widget->geometry().intersected(window_->rect()).width();
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= visibleWidth,
                 qPrintable(label->text()));
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // These texts are the settings the window starts with, so the row in the table is also the
        // check of the defaults.
        QCOMPARE(edit->text(), text);
        QVERIFY(edit->isEnabled());
        QVERIFY(!edit->isReadOnly());
    }
}

void Form1Test::windowAsAWhole() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(window_->size(), QSize(720, 510));
    // Equal minimum and maximum sizes mean that the user cannot resize the window, on which the
    // fixed geometry of layout_data relies.
    QCOMPARE(window_->minimumSize(), QSize(720, 510));
    QCOMPARE(window_->maximumSize(), QSize(720, 510));
    QVERIFY(window_->findChildren<QMenuBar*>().isEmpty());

    // layout() looks up known names and would not notice a surplus widget. These counts would: 11
    // + 6 + 6 + 1 + 23 = 47, the number of rows in layout_data.
    QCOMPARE(window_->findChildren<PaneView*>().size(), 11);
    QCOMPARE(window_->findChildren<QLineEdit*>().size(), 6);
    QCOMPARE(window_->findChildren<QPushButton*>().size(), 6);
    QCOMPARE(window_->findChildren<QListWidget*>().size(), 1);
    QCOMPARE(window_->findChildren<QLabel*>().size(), 23);

    // The wording of the hint is left open. It must say something and stay on one line, as the
    // label is 17 pixels high.
    const QString hint = child<QLabel>(*window_, "Label50")->text();
    QVERIFY(!hint.trimmed().isEmpty());
    QVERIFY(!hint.contains('\n'));

    // Three images: 16 x 16 and two of 32 x 32, in 16, 16 and 256 colours.
    const QList<QSize> sizes = window_->windowIcon().availableSizes();
    // Two of the images share the size 32 x 32, so the sizes can show only that both sizes are
    // there, not that there are three images.
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    // The window takes them from the pixel arrays made beside the PNG files: the same pixels.
    struct IconImage {
        const char* path;
        int side;
        // The length of the colour table in the PNG file, not the number of colours that the
        // pixels use.
        int colours;
        const std::uint32_t* pixels;
    };
    for (const IconImage& expected :
         {IconImage{":/icons/wavebench-32-16c.png", 32, 16, kIcon32x16c},
          IconImage{":/icons/wavebench-16-16c.png", 16, 16, kIcon16x16c},
          IconImage{":/icons/wavebench-32-256c.png", 32, 256, kIcon32x256c}}) {
        const QImage image(QString::fromLatin1(expected.path));
        QCOMPARE(image.size(), QSize(expected.side, expected.side));
        // Only an indexed image has a colour table, so this comes before the check of
        // colorCount().
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QCOMPARE(image.colorCount(), expected.colours);
        // Wraps the array without copying it. A row is side * 4 bytes, 128 for a side of 32, as
        // each pixel is one 32-bit word.
        const QImage words(reinterpret_cast<const uchar*>(expected.pixels), expected.side,
                           expected.side, expected.side * 4, QImage::Format_RGB32);
        // The PNG's pixels are indices, so they are looked up in the colour table first and
        // compared as colours.
        QCOMPARE(words, image.convertToFormat(QImage::Format_RGB32));
    }
}

// A new Workbench is the measure of an untouched window: whatever it holds by default, the window
// must show.
void Form1Test::startState() {
    const Workbench fresh;
    verifyPanesMatch(fresh, "start");
    // An empty pane shows the background colour everywhere.
    const QImage empty = painted(paneView(PaneId::Picture1));
    // pixel() returns the opacity in the top byte. The mask leaves the 24 colour bits that
    // displayRgb gives.
    QCOMPARE(empty.pixel(0, 0) & 0xFFFFFFu, displayRgb(kBackgroundWord));
    QCOMPARE(empty.pixel(127, 127) & 0xFFFFFFu, displayRgb(kBackgroundWord));

    // Nothing was clicked yet. This differs from a selection that was taken away again, which
    // leaves the button enabled; see fallbackWhenNothingIsSelected.
    QVERIFY(!button("Command1")->isEnabled());
    QCOMPARE(button("Command1")->text(), kLoad);
    for (const char* name : {"Command2", "Command3", "Command4", "Command5", "Command6"}) {
        QVERIFY2(button(name)->isEnabled(), name);
    }

    QStringList listed;
    for (int row = 0; row < file1()->count(); ++row) listed << file1()->item(row)->text();
    // Compares names and order at once, and so also shows that the hidden file and the directory
    // were left out.
    QCOMPARE(listed, kListedFiles);
    QVERIFY(file1()->selectedItems().isEmpty());
    QCOMPARE(file1()->fileName(), QString());
}

void Form1Test::selectingFiles() {
    QTest::mouseClick(button("Command1"), Qt::LeftButton);  // disabled: nothing happens
    QVERIFY(failures_.isEmpty());
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == Workbench().panes[PaneId::Picture1]);

    clickFile("b_small.png");
    QVERIFY(button("Command1")->isEnabled());
    // The name is short enough for the button, so the caption holds it in full.
    QCOMPARE(button("Command1")->text(), kLoad + " b_small.png");
    // Selecting is not loading.
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == Workbench().panes[PaneId::Picture1]);

    // Selecting a file that is no picture reports nothing, because the failure comes with the load
    // and not with the click.
    clickFile("c_bad.png");
    QCOMPARE(button("Command1")->text(), kLoad + " c_bad.png");
    QVERIFY(failures_.isEmpty());

    // By keyboard: the arrow keys move the selection, and each move counts as a Click.
    file1()->setFocus();
    // From c_bad.png, the third item, up to b_small.png, the second. Home below then goes to the
    // first.
    QTest::keyClick(file1(), Qt::Key_Up);
    QCOMPARE(file1()->fileName(), QStringLiteral("b_small.png"));
    QCOMPARE(button("Command1")->text(), kLoad + " b_small.png");
    QTest::keyClick(file1(), Qt::Key_Home);
    QCOMPARE(button("Command1")->text(), kLoad + " a_good.png");
    QVERIFY(button("Command1")->isEnabled());
}

void Form1Test::loadingAGoodFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("larger_cut") << "a_good.png" << kGoodWidth << kGoodHeight;
    QTest::newRow("smaller_on_background") << "b_small.png" << kSmallWidth << kSmallHeight;
}

// The expected state is painted by formula instead of being taken from the loader, so an error in
// the loader cannot hide on both sides.
void Form1Test::loadingAGoodFile() {
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);

    // Something in the other panes and a changed field, which loading must leave alone.
    click("Command3");
    field("PogrY")->setText("3");
    // A copy, not a reference: it must keep the state while the window's own workbench changes.
    const Workbench before = window_->workbench();

    clickFile(file);
    click("Command1");
    QVERIFY(failures_.isEmpty());

    // Starts from the state before the load and replaces one pane, so a change in another pane or
    // in a plane fails the comparison.
    Workbench expected = before;
    paintExpectedPattern(expected.panes[PaneId::Picture1], width, height);
    verifyPanesMatch(expected, "after loading");
    QCOMPARE(field("PogrY")->text(), QStringLiteral("3"));
    QCOMPARE(button("Command1")->text(), kLoad + " " + file);

    click("Command1");  // loading again gives the same picture
    verifyPanesMatch(expected, "after loading twice");
}

void Form1Test::loadingFailures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("removeBeforeLoading");
    QTest::newRow("not_a_picture") << "c_bad.png" << false;
    QTest::newRow("removed_after_listing") << "b_small.png" << true;
}

// Checks that a load which fails reports once and leaves the earlier picture and the selection as
// they were.
void Form1Test::loadingFailures() {
    QFETCH(QString, file);
    QFETCH(bool, removeBeforeLoading);

    // Fills the panes first. On empty panes a failed load that wiped them could not be told from
    // one that left them alone.
    clickFile("a_good.png");
    click("Command1");
    click("Command2");
    const Workbench before = window_->workbench();

    clickFile(file);
    // The bare name works because init made the directory the current one. No event loop runs
    // before the load, so the list still offers the name.
    if (removeBeforeLoading) QVERIFY(QFile::remove(file));
    click("Command1");

    // Exactly one: neither silence nor a second report for the same failure passes.
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(file), qPrintable(failures_.first()));
    // Past the file name there is a reason in words of the window's language.
    const QString reason = failures_.first().section(file, 1);
    // Asks for two runs of at least three Cyrillic letters. "Такого файла нет." has three of them,
    // while a reason in English would have none.
    QVERIFY2(reason.count(QRegularExpression("\\p{Cyrillic}{3,}")) >= 2,
             qPrintable(failures_.first()));
    verifyPanesMatch(before, "after a failed load");
    QCOMPARE(button("Command1")->text(), kLoad + " " + file);
    QVERIFY(button("Command1")->isEnabled());
}

// With no selection the load turns to the fixed fallback name, first while that file is missing
// and then once it exists.
void Form1Test::fallbackWhenNothingIsSelected() {
    clickFile("a_good.png");
    clickFile("a_good.png", Qt::ControlModifier);  // takes the selection away again
    QCOMPARE(file1()->fileName(), QString());
    // The button remains usable, which is what makes the fallback reachable from the window at
    // all.
    QVERIFY(button("Command1")->isEnabled());

    click("Command1");
    QCOMPARE(failures_.size(), 1);
    QVERIFY2(failures_.first().contains(kFallback), qPrintable(failures_.first()));
    verifyPanesMatch(Workbench(), "after the missing fallback");

    // The fallback is a bare name too, looked up in the current directory; the loader
    // goes by the content, so a PNG under that name will do.
    writePattern(kFallback, kSmallWidth, kSmallHeight);
    click("Command1");
    // Still one, the message of the first attempt: the second load reported nothing.
    QCOMPARE(failures_.size(), 1);
    Workbench expected;
    paintExpectedPattern(expected.panes[PaneId::Picture1], kSmallWidth, kSmallHeight);
    verifyPanesMatch(expected, "after loading the fallback");
}

// Runs the whole chain in the window and in the core side by side, and compares after each step,
// so a failure names the first step that departs.
void Form1Test::fullCycleMatchesTheCore() {
    clickFile("a_good.png");
    click("Command1");

    Workbench reference;
    // The same file goes through the loader directly, without the list and the button.
    showPicture(reference, loadPictureFile("a_good.png"));
    verifyPanesMatch(reference, "load");

    // Pairs a button with the command it should run. The buttons' numbers do not follow the order
    // of work: Command6 transforms and Command5 restores.
    struct Step {
        const char* button;
        Command command;
    };
    for (const Step& step :
         {Step{"Command2", Command::Split}, Step{"Command3", Command::YCbCr},
          Step{"Command6", Command::Transform}, Step{"Command5", Command::Restore}}) {
        click(step.button);
        runCommand(reference, step.command);
        verifyPanesMatch(reference, step.button);
    }
    // A cycle that did nothing would match trivially: the rebuilt picture must be there.
    QVERIFY(window_->workbench().panes[PaneId::PictureF] != Workbench().panes[PaneId::PictureF]);
    QVERIFY(failures_.isEmpty());
}

void Form1Test::clearAndRestoreAfterClear() {
    // Follows the window through the test: each click that changes something is repeated on it.
    Workbench reference;
    click("Command4");  // clearing empty panes changes nothing
    verifyPanesMatch(reference, "clear at start");

    clickFile("a_good.png");
    click("Command1");
    showPicture(reference, loadPictureFile("a_good.png"));
    // No comparison in between, as fullCycleMatchesTheCore covers these steps one by one. Both
    // sides must run them in the same order.
    for (const char* name : {"Command2", "Command3", "Command6"}) click(name);
    for (Command c : {Command::Split, Command::YCbCr, Command::Transform}) runCommand(reference, c);

    click("Command4");
    runCommand(reference, Command::Clear);
    verifyPanesMatch(reference, "clear");
    // Agreement with the reference would also hold if neither side had cleared anything, so the
    // pane is compared with a new one as well.
    QVERIFY(window_->workbench().panes[PaneId::PictureWY] == Workbench().panes[PaneId::PictureWY]);
    QVERIFY(button("Command1")->isEnabled());
    QCOMPARE(button("Command1")->text(), kLoad + " a_good.png");

    // The planes survived the clear, so the restore rebuilds the picture from them.
    click("Command5");
    runCommand(reference, Command::Restore);
    verifyPanesMatch(reference, "restore after clear");
    // The clear had blanked this pane, so a difference from a new one can only come from the
    // restore.
    QVERIFY(window_->workbench().panes[PaneId::PictureF] != Workbench().panes[PaneId::PictureF]);
}

// Each row types a count and gives the text the field must show after the command. The rows fit a
// range from 1 to 7, applied by both the transform and the restore.
void Form1Test::countCorrectionShowsInTheField_data() {
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("fieldToEdit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("transform_y_8") << "Command6"
                                   << "CountY"
                                   << "8"
                                   << "7";
    // Just above the upper end: the limit holds for the fractional value, not only for whole
    // numbers.
    QTest::newRow("transform_cr_7_01") << "Command6"
                                       << "CountCr"
                                       << "7.01"
                                       << "7";
    // Inside the range the text stays as typed; a fraction is not rounded in the field.
    QTest::newRow("transform_cr_2_5_stays") << "Command6"
                                            << "CountCr"
                                            << "2.5"
                                            << "2.5";
    QTest::newRow("restore_cb_0") << "Command5"
                                  << "CountCb"
                                  << "0"
                                  << "1";
    // Text that is no number ends at the lower limit, like the zero above and the empty field
    // below.
    QTest::newRow("restore_y_letters") << "Command5"
                                       << "CountY"
                                       << "abc"
                                       << "1";
    QTest::newRow("transform_cb_empty") << "Command6"
                                        << "CountCb"
                                        << ""
                                        << "1";
}

void Form1Test::countCorrectionShowsInTheField() {
    QFETCH(QString, buttonName);
    QFETCH(QString, fieldToEdit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    clickFile("a_good.png");
    click("Command1");
    click("Command2");
    click("Command3");
    // A restore works on the planes, so a transform has to fill them before its correction is
    // tried.
    if (buttonName == "Command5") click("Command6");

    // Copied after the preparation, so the reference has the same panes and planes and needs only
    // the typed setting and the last command.
    Workbench reference = window_->workbench();
    QLineEdit* edit = field(fieldToEdit.toLatin1().constData());
    edit->setFocus();
    edit->selectAll();
    // Typing an empty text would send no key and leave the old value. The Delete key removes the
    // selected text instead.
    if (typed.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, typed);
    }
    // The text must still be as typed here; the correction belongs to the command.
    QCOMPARE(edit->text(), typed);

    click(buttonName.toLatin1().constData());
    QCOMPARE(edit->text(), shown);

    // Finds the setting that goes with the field by comparing names, as the data row gives only
    // the name.
    for (FieldRef ref : kSettingsFields) {
        if (QString::fromUtf8(fieldName(ref)) == fieldToEdit) {
            // Sets the raw text, not the corrected one. The core must arrive at the same
            // correction for the results to match.
            fieldText(reference.settings, ref) = typed.toStdString();
        }
    }
    runCommand(reference, buttonName == "Command6" ? Command::Transform : Command::Restore);
    verifyPanesMatch(reference, "after the corrected command");
}

void Form1Test::fieldEditsWaitForTheNextCommand() {
    clickFile("a_good.png");
    click("Command1");
    click("Command2");
    click("Command3");
    // Serves twice: as the state that typing must not touch, and as the starting point for the two
    // transforms worked out below.
    const Workbench before = window_->workbench();

    QLineEdit* threshold = field("PogrY");
    threshold->setFocus();
    threshold->selectAll();
    QTest::keyClicks(threshold, "40");
    QLineEdit* count = field("CountY");
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, "9");
    // Typing alone runs nothing and corrects nothing.
    verifyPanesMatch(before, "after typing");
    // 9 is above the upper limit of 7 and yet stays in the field until a command runs.
    QCOMPARE(count->text(), QStringLiteral("9"));

    click("Command6");
    Workbench reference = before;
    // Threshold first, then count, both as text just as they were typed.
    reference.settings[Channel::Y] = {"40", "9"};
    runCommand(reference, Command::Transform);
    verifyPanesMatch(reference, "transform with the typed settings");
    // The typed threshold did reach the codec: the default one gives other coefficients.
    Workbench withDefaults = before;
    runCommand(withDefaults, Command::Transform);
    // `withDefaults` keeps the starting threshold 5 and count 5 for Y. Without this check the test
    // would also pass if both sides ignored the new settings.
    QVERIFY(window_->workbench().panes[PaneId::PictureWY] != withDefaults.panes[PaneId::PictureWY]);
}

void Form1Test::focusOrder() {
    window_->activateWindow();
    // Without an active window there is no focus widget, and the calls on it below would have
    // nothing to work on.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Picture1"));

    // All 24 widgets that take the focus: 11 panes, 6 buttons, 6 fields and the list. The labels
    // are not among them.
    const QStringList order = {
        "Picture1", "PictureR",   "PictureG",  "PictureB",   "Command1",  "Command2",
        "Command3", "Command4",   "PictureCr", "PictureY",   "PictureCb", "Command5",
        "PictureF", "PictureWCb", "PictureWY", "PictureWCr", "Command6",  "PogrCr",
        "CountCr",  "PogrY",      "CountY",    "PogrCb",     "CountCb",   "File1",
    };
    // Needs the focus on the first name when it is called. It notes the focus before each Tab, so
    // after as many Tabs as names it must be back at the start.
    auto walk = [&](const QStringList& expected) {
        QStringList visited;
        for (int step = 0; step < expected.size(); ++step) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
        // Round the window and back to the start.
        QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
    };

    // Tab passes over a disabled widget, so 23 names are left while Command1 is disabled.
    QStringList whileDisabled = order;
    whileDisabled.removeAll("Command1");
    walk(whileDisabled);

    // Tabbing into the list selects nothing; an arrow key does, and arms Command1.
    for (int i = 0; i < whileDisabled.size() - 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Both sides of QCOMPARE need the same type, hence the cast to QWidget*.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(file1()));
    QVERIFY(!button("Command1")->isEnabled());
    // An arrow key selects an item and counts as a click, which enables Command1 for the second
    // walk.
    QTest::keyClick(file1(), Qt::Key_Down);
    QVERIFY(button("Command1")->isEnabled());
    // The list is last in the order, so this Tab brings the focus to Picture1, where walk() has to
    // begin.
    QTest::keyClick(file1(), Qt::Key_Tab);

    walk(order);
}

// Supplies main() with a QApplication. The class is declared in a .cpp file, so the moc output for
// it has to be included below.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
