/*
 * Checks what a user sees and does around the file list: scrolling, shortened captions, Return and
 * Enter, files that come and go, the wording of failed loads and the panes' borders. A test that
 * needs the window normally calls open() with its own file names, which fills a new temporary
 * directory, makes it current and builds Form1 over it; select() then clicks a name. Failed loads
 * land in failures_ as text. The message words, the message box and the border drawing are tested
 * without a window. cleanup() runs after each test and also copes with those that opened nothing.
 */
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "codec/commands.h"
#include "pictures/picture_loader.h"
#include "workbench/file_list.h"
#include "workbench/form1.h"
#include "workbench/load_failure.h"
#include "workbench/pane_view.h"
#include "workbench/shown_text.h"

using namespace wavebench;

namespace {

const QString kLoad = QStringLiteral("Загрузить файл");
// What the caption and the tooltip of Command1 begin with once a file is selected.
const QString kPrefix = kLoad + QLatin1Char(' ');

// A small picture whose content tells files apart.
QByteArray pictureBytes(int shade) {
    // At most 19 * 12 = 228 for green and 9 * 25 = 225 for blue, so both stay within a byte. Only
    // red, the shade, differs from file to file.
    QImage image(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(shade, x * 12, y * 25));
    }
    QByteArray bytes;
    // Encodes into memory, so that a test can cut the bytes short or write them under any name.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// By the name's bytes, so that names which are no UTF-8 can be made too.
void writeFile(const QByteArray& name, const QByteArray& bytes) {
    // The system call takes the name as plain bytes, where QFile would have to encode a QString.
    // An existing file is emptied first.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY2(fd >= 0, name.constData());
    // A write that stored only part of the bytes fails here. Both sides are cast to ssize_t
    // because QCOMPARE wants one type.
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// What a control's caption shows once its mnemonic ampersands are taken out.
QString drawnText(const QPushButton* button) {
    // A button draws "&&" as one "&", so "a&&b.png" becomes "a&b.png". text() returns a copy, and
    // the button keeps its caption.
    return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Asks the current style how wide the inside of the button is. The margin depends on the style, so
// a fixed number would hold for one style only.
int captionRoom(QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// Sends one wheel event. An angle of 120 is one notch of a usual wheel; positive turns up the list
// and negative down.
void wheel(QWidget* target, int angle) {
    const QPointF at(5, 5);
    // The empty point is the distance in pixels, which a plain wheel does not give; the list has
    // to go by the angle.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

}  // namespace

// The window as a user meets it: the one-row file list, the load button's caption, keys,
// the folder changing under the list, and the messages of a failed load.
class Form1UsabilityTest : public QObject {
    Q_OBJECT

  private slots:
    // There is no init slot, because the tests need different files and some need no window. Each
    // test calls open() or prepares its own surroundings.
    void cleanup();

    void longNameInTheList();
    void selectionAfterScrolling_data();
    void selectionAfterScrolling();
    void captionThatDoesNotFit_data();
    void captionThatDoesNotFit();
    void returnOnAButton_data();
    void returnOnAButton();
    void enterInTheList();
    void folderChangesShowUp();
    void folderChangedBeforeTheFirstFrame();
    void pickedFileThatWent();
    void nameThatIsNoUtf8();
    void messageForEachReason_data();
    void messageForEachReason();
    void fallbackMessage();
    void messageWords_data();
    void messageWords();
    void messageBox();
    void focusMarkOnTheBorder();
    void borderAsTheStyleDrawsIt_data();
    void borderAsTheStyleDrawsIt();
    void controlCharactersShown();

  private:
    // A window over a fresh folder holding `names`, each a different small picture.
    void open(const QList<QByteArray>& names);
    FileList* file1() { return window_->findChild<FileList*>(QStringLiteral("File1")); }
    QPushButton* button(const char* name) {
        return window_->findChild<QPushButton*>(QLatin1String(name));
    }
    PaneView* pane(const char* name) { return window_->findChild<PaneView*>(QLatin1String(name)); }
    // Clicks the item with this exact name and checks that the list then reports it.
    void select(const QString& name);
    // The one row the list shows, read where a user would click.
    QString shownRow() {
        // The list is one row high, so a point near its lower left corner lies in the row in view.
        // With no item there the index is invalid and the result is empty.
        const QModelIndex index = file1()->indexAt(QPoint(2, file1()->viewport()->height() - 1));
        return index.data().toString();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    // Empty until a test has changed the directory, which cleanup() relies on.
    QString previousDir_;
    std::unique_ptr<Form1> window_;
    // Filled by the notifier that open() sets, and emptied there for each new window.
    QStringList failures_;
};

// Must run before any use of file1(), button() or pane(), which all look inside window_.
void Form1UsabilityTest::open(const QList<QByteArray>& names) {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    int shade = 0;
    // The shade grows before it is used: 9 for the first file, 18 for the second. nameThatIsNoUtf8
    // relies on the 9 to make the same picture again.
    for (const QByteArray& name : names) writeFile(name, pictureBytes(shade += 9));

    // Built when the files are in place and the directory is current, so the list holds them from
    // the start.
    window_ = std::make_unique<Form1>();
    failures_.clear();
    window_->setLoadFailureNotifier([this](const QString& message) { failures_ << message; });
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void Form1UsabilityTest::cleanup() {
    // The window goes before its directory. After a test without a window, both resets meet null
    // pointers and do nothing.
    window_.reset();
    if (!previousDir_.isEmpty()) QDir::setCurrent(previousDir_);
    dir_.reset();
}

// A failed check leaves only this helper, so the last comparison is also the sign in the log that
// the following steps had the wrong file.
void Form1UsabilityTest::select(const QString& name) {
    FileList* list = file1();
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list->scrollToItem(items.first());
    // The rectangle is in viewport coordinates and is taken after the scrolling, which moves it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    QCOMPARE(list->fileName(), name);
}

// A name wider than the list must be shortened where it is drawn, while the item keeps it whole
// and no scroll bar takes up the only row.
void Form1UsabilityTest::longNameInTheList() {
    const QByteArray longName = "a_photograph_of_the_harbour_at_dawn_with_boats_and_gulls.png";
    open({longName});
    FileList* list = file1();
    // Before and after the name is selected.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        // A range of zero means that the content cannot be scrolled sideways, even by keys while
        // the bar is hidden.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        const QRect row = list->visualItemRect(list->item(0));
        QCOMPARE(row.width(), list->viewport()->width());
        // Reads the item's data and not the drawing, so the name is complete here even where the
        // list shows it shortened.
        QCOMPARE(shownRow(), QString::fromLatin1(longName));
        if (pass == 0) select(QString::fromLatin1(longName));
    }
    QCOMPARE(list->item(0)->toolTip(), QString::fromLatin1(longName));
    // The middle is left out, so the start of the name and its suffix both stay in view.
    QCOMPARE(list->textElideMode(), Qt::ElideMiddle);
}

// The action is a word with its arguments, taken apart by selectionAfterScrolling. A selection
// must move along with the row in view, and without one scrolling must not make one.
void Form1UsabilityTest::selectionAfterScrolling_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<QString>("expected");  // the selected name, empty for none
    QTest::addColumn<QString>("shown");

    // Thirty files f00.png .. f29.png; f05.png selected first.
    QTest::newRow("wheel down") << "wheel -120" << true << "f06.png"
                                << "f06.png";
    // 240 is two notches up: from 5 to 3.
    QTest::newRow("wheel up two notches") << "wheel 240" << true << "f03.png"
                                          << "f03.png";
    // Two events of 60 make one notch of 120, so the list has to add up the parts instead of
    // dropping each.
    QTest::newRow("wheel, half notches add up") << "wheel -60 -60" << true << "f06.png"
                                                << "f06.png";
    // Ten notches up from row 5 would lead to -5; the list stops at the first file.
    QTest::newRow("wheel past the end") << "wheel 1200" << true << "f00.png"
                                        << "f00.png";
    QTest::newRow("scroll bar arrow") << "arrow" << true << "f06.png"
                                      << "f06.png";
    // The bar's value counts rows, so 20 brings up f20.png.
    QTest::newRow("scroll bar dragged") << "drag 20" << true << "f20.png"
                                        << "f20.png";
    QTest::newRow("Down") << "key Down" << true << "f06.png"
                          << "f06.png";
    QTest::newRow("Up") << "key Up" << true << "f04.png"
                        << "f04.png";
    // A page is ten rows here, although only one row is in view: from 5 to 15.
    QTest::newRow("PageDown") << "key PageDown" << true << "f15.png"
                              << "f15.png";
    // Ten rows up from 5 would pass the start, so the first file is taken.
    QTest::newRow("PageUp at the start") << "key PageUp" << true << "f00.png"
                                         << "f00.png";
    QTest::newRow("End") << "key End" << true << "f29.png"
                         << "f29.png";
    QTest::newRow("Home") << "key Home" << true << "f00.png"
                          << "f00.png";
    // The view moves to the second file, but the selection stays empty and Command1 stays
    // disabled.
    QTest::newRow("wheel, nothing selected") << "wheel -120" << false << ""
                                             << "f01.png";
}

void Form1UsabilityTest::selectionAfterScrolling() {
    QFETCH(QString, action);
    QFETCH(bool, selectFirst);
    QFETCH(QString, expected);
    QFETCH(QString, shown);

    QList<QByteArray> names;
    // The number is padded to two digits, f05 and not f5, so the order of the names is the order
    // of the numbers.
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("f%1.png").arg(i, 2, 10, QChar('0')).toLatin1();
    open(names);
    FileList* list = file1();
    if (selectFirst) select(QStringLiteral("f05.png"));

    const QStringList words = action.split(' ');
    if (words[0] == "wheel") {
        // Each number is an event of its own, which is how the half notches arrive one after the
        // other.
        for (int i = 1; i < words.size(); ++i) wheel(list->viewport(), words[i].toInt());
    } else if (words[0] == "arrow") {
        // Does what a press on the bar's arrow does, without depending on where the style draws
        // the arrow.
        list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    } else if (words[0] == "drag") {
        list->verticalScrollBar()->setValue(words[1].toInt());
    } else {
        // Turns a word such as PageDown into its Qt::Key value through the enum's own names, so a
        // new row needs no new code.
        const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
        list->setFocus();
        QTest::keyClick(list, Qt::Key(keys.keyToValue(("Key_" + words[1]).toLatin1().constData())));
    }

    QCOMPARE(list->fileName(), expected);
    QCOMPARE(shownRow(), shown);
    // The load button names what the list shows.
    if (expected.isEmpty()) {
        QVERIFY(!button("Command1")->isEnabled());
    } else {
        // The tooltip is compared because it holds the whole name, while the caption may be
        // shortened to fit.
        QCOMPARE(button("Command1")->toolTip(), kPrefix + expected);
    }
}

void Form1UsabilityTest::captionThatDoesNotFit_data() {
    QTest::addColumn<QByteArray>("name");
    // The suffix must survive the shortening. For names that have to be drawn whole this is the
    // complete name.
    QTest::addColumn<QString>("ending");  // what must stay readable at the end

    QTest::newRow("fits") << QByteArray("b_small.png") << "b_small.png";
    QTest::newRow("sample name") << QByteArray("edges-text.png") << ".png";
    QTest::newRow("long name") << QByteArray("a_photograph_of_the_harbour_at_dawn.jpeg") << ".jpeg";
    // Line breaks and tabs are legal in file names on Unix-like systems, but drawn raw they would
    // break the caption.
    QTest::newRow("newline") << QByteArray("two\nlines.png") << ".png";
    QTest::newRow("tab") << QByteArray("tab\there.png") << ".png";
    // A single ampersand in a button's text marks a shortcut key and is not drawn, so the caption
    // must double it.
    QTest::newRow("ampersand") << QByteArray("a&b.png") << "a&b.png";
    QTest::newRow("Cyrillic") << QByteArray("пейзаж с озером и лодкой.bmp") << ".bmp";
}

void Form1UsabilityTest::captionThatDoesNotFit() {
    QFETCH(QByteArray, name);
    QFETCH(QString, ending);
    open({name});
    const QString decoded = QString::fromUtf8(name);
    select(decoded);

    QPushButton* command1 = button("Command1");
    // Worked out apart from the button: the caption as it would read with unlimited room, with
    // control characters made visible.
    const QString full = kPrefix + visibleControls(decoded);
    QCOMPARE(command1->toolTip(), full);
    const QString drawn = drawnText(command1);
    QVERIFY2(drawn.startsWith(kPrefix), qPrintable(drawn));
    QVERIFY2(drawn.endsWith(ending), qPrintable(drawn));
    // Measures the text as drawn, with single ampersands, since the doubled ones would count too
    // wide.
    QVERIFY2(command1->fontMetrics().horizontalAdvance(drawn) <= captionRoom(command1),
             qPrintable(drawn));
    for (QChar c : drawn) QVERIFY2(c.category() != QChar::Other_Control, qPrintable(drawn));
    // A name's ampersand is drawn, not taken for a shortcut.
    QVERIFY(QKeySequence::mnemonic(command1->text()).isEmpty());
    // Whether a name fits depends on the font and the style, so the test measures instead of
    // assuming: a caption that fits must be complete, any other must show the ellipsis.
    if (command1->fontMetrics().horizontalAdvance(full) <= captionRoom(command1)) {
        QCOMPARE(drawn, full);
    } else {
        QVERIFY2(drawn.contains(QChar(0x2026)), qPrintable(drawn));
    }
}

void Form1UsabilityTest::returnOnAButton_data() {
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("key");
    // Buttons to click beforehand, so that the command under test has something to work on. A
    // clear on empty panes, for example, would change nothing and prove nothing.
    QTest::addColumn<QStringList>("before");  // the buttons clicked first

    QTest::newRow("Return on Command1") << "Command1" << int(Qt::Key_Return) << QStringList();
    QTest::newRow("Return on Command2")
        << "Command2" << int(Qt::Key_Return) << QStringList({"Command1"});
    QTest::newRow("Enter on Command3")
        << "Command3" << int(Qt::Key_Enter) << QStringList({"Command1", "Command2"});
    QTest::newRow("Return on Command6")
        << "Command6" << int(Qt::Key_Return) << QStringList({"Command1", "Command2", "Command3"});
    QTest::newRow("Enter on Command4")
        << "Command4" << int(Qt::Key_Enter) << QStringList({"Command1", "Command2"});
}

// Both Return and the keypad's Enter must press the button that has the focus, with the same
// result as running the command in the core.
void Form1UsabilityTest::returnOnAButton() {
    QFETCH(QString, buttonName);
    QFETCH(int, key);
    QFETCH(QStringList, before);
    open({"a.png"});
    select(QStringLiteral("a.png"));

    // Command1 is missing here because loading is no Command; the function below treats it
    // separately.
    const std::map<QString, Command> commands = {{"Command2", Command::Split},
                                                 {"Command3", Command::YCbCr},
                                                 {"Command6", Command::Transform},
                                                 {"Command4", Command::Clear}};
    Workbench reference;
    auto runOnReference = [&](const QString& name) {
        if (name == "Command1") {
            showPicture(reference, loadPictureFile("a.png"));
        } else {
            runCommand(reference, commands.at(name));
        }
    };
    // The preparation goes to both sides in the same order, so they differ by nothing when the key
    // is pressed.
    for (const QString& name : before) {
        QTest::mouseClick(button(name.toLatin1().constData()), Qt::LeftButton);
        runOnReference(name);
    }
    // A copy of the state before the key, needed at the end to show that the key did something.
    const Workbench untouched = window_->workbench();

    QPushButton* target = button(buttonName.toLatin1().constData());
    target->setFocus();
    // Qt reports the keypad's Enter with the keypad modifier, while Return on the main block comes
    // without one. The simulated key has to look the same.
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    runOnReference(buttonName);

    QVERIFY(failures_.isEmpty());
    // If the key had no effect and neither had the reference command, the comparison alone would
    // pass. One pane that differs from before is enough to rule this out.
    bool changed = false;
    for (PaneId id : kAllPanes) {
        QVERIFY2(window_->workbench().panes[id] == reference.panes[id], paneName(id).data());
        changed |= window_->workbench().panes[id] != untouched.panes[id];
    }
    QVERIFY(changed);  // the key ran a command that the panes show
}

// In the list, Enter stands for the load button, and so it does nothing as long as that button is
// disabled.
void Form1UsabilityTest::enterInTheList() {
    open({"a.png", "b.png"});
    FileList* list = file1();
    list->setFocus();
    // Nothing selected: Command1 is disabled, so Enter does nothing.
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(failures_.isEmpty());
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == Workbench().panes[PaneId::Picture1]);

    // End selects the last file. It is b.png and not the first, so a load that ignored the
    // selection would give the wrong picture.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->fileName(), QStringLiteral("b.png"));
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    Workbench reference;
    showPicture(reference, loadPictureFile("b.png"));
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == reference.panes[PaneId::Picture1]);
    QVERIFY(failures_.isEmpty());
}

// Adds, renames and removes files beside the selected one, and at last the selected one itself,
// watching the list, the caption and the click signal.
void Form1UsabilityTest::folderChangesShowUp() {
    open({"a.png", "c.png", "e.png"});
    constexpr int kFollowWait = 5000;  // ms
    FileList* list = file1();
    select(QStringLiteral("c.png"));
    // Set up after select(), so the click made there does not count.
    QSignalSpy clicks(list, &FileList::fileClicked);
    auto listed = [list] {
        QStringList names;
        for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
        return names;
    };

    // The list follows each change (a folder watcher answers at once; the generous wait is
    // for a loaded test machine, not a measure of speed), the selection kept while its
    // file is there.
    writeFile("b.png", pictureBytes(200));
    // Runs the event loop until the lists match or the time is up. A plain comparison would come
    // too early, as the watcher's signal needs the loop.
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"a.png", "b.png", "c.png", "e.png"}),
                              kFollowWait);
    // For the list a rename is one name going and another coming, here e.png and d.png.
    QVERIFY(QFile::rename("e.png", "d.png"));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"a.png", "b.png", "c.png", "d.png"}),
                              kFollowWait);
    QVERIFY(QFile::remove("a.png"));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"b.png", "c.png", "d.png"}), kFollowWait);
    // c.png changed its row on the way: second at first, third after b.png came, second again
    // without a.png. A selection kept by row number would now name another file.
    QCOMPARE(list->fileName(), QStringLiteral("c.png"));
    QCOMPARE(shownRow(), QStringLiteral("c.png"));
    QCOMPARE(button("Command1")->text(), kPrefix + "c.png");
    QCOMPARE(clicks.count(), 0);  // keeping the selection is no Click

    // The selected file goes: nothing is selected, and the caption names no file.
    QVERIFY(QFile::remove("c.png"));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"b.png", "d.png"}), kFollowWait);
    // The selection does not slip to a neighbouring file, which the user did not choose.
    QCOMPARE(list->fileName(), QString());
    QCOMPARE(button("Command1")->text(), kLoad);
    QVERIFY(button("Command1")->toolTip().isEmpty());
    // The button stays enabled; what a load does now is the subject of pickedFileThatWent.
    QVERIFY(button("Command1")->isEnabled());
}

// The list starts following its folder once the window's first frame is out; a file that
// came after the list was first read and before then shows up all the same.
void Form1UsabilityTest::folderChangedBeforeTheFirstFrame() {
    // Sets up by hand what open() does in one go, because a file has to be written between
    // building the window and showing it.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    writeFile("a.png", pictureBytes(10));
    window_ = std::make_unique<Form1>();
    auto listed = [this] {
        QStringList names;
        for (int row = 0; row < file1()->count(); ++row) names << file1()->item(row)->text();
        return names;
    };
    // Shows that the list is read while the window is built, so b.png below really comes too late
    // for that reading.
    QCOMPARE(listed(), QStringList({"a.png"}));
    writeFile("b.png", pictureBytes(20));

    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    constexpr int kFollowWait = 5000;  // ms, for a loaded test machine
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"a.png", "b.png"}), kFollowWait);
    // A further file shows that the list goes on following, and did not just read the folder a
    // second time.
    writeFile("c.png", pictureBytes(30));
    QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList({"a.png", "b.png", "c.png"}), kFollowWait);
}

// A burst of new files changes the list item by item: the selected item stays the same
// one. When the picked file goes, a load names it, not the fallback, until another pick.
void Form1UsabilityTest::pickedFileThatWent() {
    open({"a.png", "m.png"});
    constexpr int kFollowWait = 5000;  // ms, for a loaded test machine
    FileList* list = file1();
    select(QStringLiteral("m.png"));
    // Kept for comparing addresses: a list rebuilt from scratch could select the same name again,
    // but with a different item.
    const QListWidgetItem* picked = list->selectedItems().value(0);
    QVERIFY(picked != nullptr);
    QSignalSpy clicks(list, &FileList::fileClicked);
    for (int i = 0; i < 20; ++i)
        writeFile(QStringLiteral("n%1.png").arg(i, 2, 10, QChar(u'0')).toUtf8(), pictureBytes(i));
    // The 2 files from open() and 20 new ones. The count is awaited because the watcher may report
    // the burst in several parts.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 22, kFollowWait);
    QCOMPARE(list->selectedItems().value(0), picked);
    QCOMPARE(list->fileName(), QStringLiteral("m.png"));
    // No click came from the insertions, so nothing was reported as a new choice of the user.
    QCOMPARE(clicks.count(), 0);

    QVERIFY(QFile::remove("m.png"));
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 21, kFollowWait);
    QCOMPARE(list->fileName(), QString());
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(failures_.size(), 1);
    // The selection is gone but the message still names m.png: the list remembers the pick apart
    // from the selection.
    QCOMPARE(failures_.first(),
             QStringLiteral("Не удалось загрузить файл «m.png». Такого файла нет."));
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == Workbench().panes[PaneId::Picture1]);

    // Picking another file and taking the selection away again leaves the fallback.
    select(QStringLiteral("a.png"));
    // a.png sorts first, so item(0) is the item just selected, and the click with Ctrl clears the
    // selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(0)).center());
    // Taking the selection away by hand also forgets the pick, unlike the loss of the file above.
    // Only then does the load turn to the fallback.
    QCOMPARE(list->pickedFileBytes(), QByteArray());
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(failures_.size(), 2);
    QVERIFY2(failures_.last().startsWith(QStringLiteral("Файл в списке не выбран")),
             qPrintable(failures_.last()));
}

// A name that does not decode cleanly must still lead to its file, so the list has to keep the
// bytes beside the text it shows.
void Form1UsabilityTest::nameThatIsNoUtf8() {
    // The second escape ends before the p, which is no hexadecimal digit.
    const QByteArray raw = "\xFF\xFEpicture.png";  // Latin-1 bytes, no UTF-8
    open({raw, "plain.png"});
    // Decoding puts the replacement character in place of the bad bytes, and there is no way back
    // from it to the original name.
    const QString shown = QString::fromUtf8(raw);
    QVERIFY(shown.contains(QChar(QChar::ReplacementCharacter)));
    // By the bytes of the names, as the sweep takes a folder: "p" before 0xFF.
    QCOMPARE(file1()->count(), 2);
    QCOMPARE(file1()->item(0)->text(), QStringLiteral("plain.png"));
    QCOMPARE(file1()->item(1)->text(), shown);
    select(shown);
    // The load needs exactly these bytes; the shown text encoded again would name a file that does
    // not exist.
    QCOMPARE(file1()->fileNameBytes(), raw);
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QVERIFY2(failures_.isEmpty(), qPrintable(failures_.value(0)));

    // The same bytes under a plain name give the same picture.
    writeFile("copy.png", pictureBytes(9));
    Workbench reference;
    showPicture(reference, loadPictureFile("copy.png"));
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == reference.panes[PaneId::Picture1]);
    // QTemporaryDir cannot remove what it cannot name.
    QCOMPARE(::unlink(raw.constData()), 0);
}

void Form1UsabilityTest::messageForEachReason_data() {
    QTest::addColumn<QByteArray>("content");
    // "remove" deletes the file, "folder" also puts a directory in its place, and an empty string
    // leaves the file alone.
    QTest::addColumn<QString>("change");  // what happens to the file after it is selected
    // A part of the expected message. Where only the beginning of a sentence is given,
    // messageWords_data has the whole.
    QTest::addColumn<QString>("sentence");

    const QByteArray png = pictureBytes(50);
    QTest::newRow("missing") << png << "remove"
                             << "Такого файла нет.";
    QTest::newRow("folder") << png << "folder"
                            << "Это папка, а не файл.";
    QTest::newRow("empty") << QByteArray() << ""
                           << "Файл не удаётся прочитать";
    QTest::newRow("not a picture") << QByteArray("just some text\n") << ""
                                   << "Это не изображение";
    // Half of a valid PNG: the start still identifies the format, so the message must speak of
    // damage and not of a file that is no picture.
    QTest::newRow("cut short") << png.left(png.size() / 2) << ""
                               << "Изображение в файле повреждено или обрезано.";
    // The header of a 60000 x 60000 BMP of 24 bits, and no pixels.
    QByteArray huge("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x60\xea\0\0\x60\xea\0\0\x01\0\x18\0",
                    30);
    // Brings the data to 30 + 40 = 70 bytes, far fewer than such a picture would need. The
    // expected message still speaks of the size, not of a file cut short.
    huge += QByteArray(40, '\0');
    QTest::newRow("too large") << huge << ""
                               << "Изображение слишком большое.";
}

void Form1UsabilityTest::messageForEachReason() {
    QFETCH(QByteArray, content);
    QFETCH(QString, change);
    QFETCH(QString, sentence);
    // Starts with an empty folder, as open() can write only valid pictures.
    open({});
    writeFile("file.png", content);
    // Reads the folder at once instead of waiting for the watcher, so that select() finds the
    // name.
    file1()->refresh();
    select(QStringLiteral("file.png"));
    // Without the event loop in between, so the list still holds the name.
    if (!change.isEmpty()) QVERIFY(QFile::remove("file.png"));
    // A directory cannot take the name while the file has it, so this row relies on the removal
    // one line above.
    if (change == "folder") QVERIFY(QDir().mkdir("file.png"));
    QTest::mouseClick(button("Command1"), Qt::LeftButton);

    QCOMPARE(failures_.size(), 1);
    const QString message = failures_.first();
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось загрузить файл «file.png».")),
             qPrintable(message));
    // Looks for the sentence anywhere in the message, since some rows give only its beginning.
    QVERIFY2(message.contains(sentence), qPrintable(message));
    // No word of the toolkit's English reason: only the file name is in Latin letters.
    QVERIFY2(!QString(message).remove("file.png").contains(QRegularExpression("[A-Za-z]")),
             qPrintable(message));
    // Whatever the reason, the picture pane stays as it was in a new workbench.
    QVERIFY(window_->workbench().panes[PaneId::Picture1] == Workbench().panes[PaneId::Picture1]);
}

void Form1UsabilityTest::fallbackMessage() {
    open({"a.png"});
    select(QStringLiteral("a.png"));
    // A click with Ctrl on the selected file clears the selection and leaves Command1 enabled.
    QTest::mouseClick(file1()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      file1()->visualItemRect(file1()->item(0)).center());
    QCOMPARE(file1()->fileName(), QString());
    QTest::mouseClick(button("Command1"), Qt::LeftButton);
    QCOMPARE(failures_.size(), 1);
    // The full message: it explains why a file the user did not choose was tried, names it and
    // ends with the usual reason.
    QCOMPARE(failures_.first(),
             QStringLiteral("Файл в списке не выбран, поэтому загружался запасной файл "
                            "«e:\\razlozh2\\kot.jpg», но загрузить его не удалось. "
                            "Такого файла нет."));
}

void Form1UsabilityTest::messageWords_data() {
    // The reason travels through the table as an int and is cast back in messageWords, so the enum
    // needs no metatype declaration.
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("text");
    // The common first sentence, with a name that takes no part in the choice of words.
    const QString start = QStringLiteral("Не удалось загрузить файл «x.png». ");
    QTest::newRow("missing") << int(PictureLoadReason::Missing) << start + "Такого файла нет.";
    QTest::newRow("folder") << int(PictureLoadReason::Folder) << start + "Это папка, а не файл.";
    // One text for three causes: an empty file, one closed to reading, and something that is no
    // regular file.
    QTest::newRow("not readable") << int(PictureLoadReason::NotReadable)
                                  << start +
                                         "Файл не удаётся прочитать: он пуст, закрыт для чтения "
                                         "или не является обычным файлом.";
    QTest::newRow("not a picture") << int(PictureLoadReason::NotAPicture)
                                   << start +
                                          "Это не изображение или изображение в формате, "
                                          "который программа не читает.";
    QTest::newRow("damaged") << int(PictureLoadReason::Damaged)
                             << start + "Изображение в файле повреждено или обрезано.";
    QTest::newRow("too large") << int(PictureLoadReason::TooLarge)
                               << start + "Изображение слишком большое.";
}

// The words for every reason, also those that a test file cannot bring about for certain.
void Form1UsabilityTest::messageWords() {
    QFETCH(int, reason);
    QFETCH(QString, text);
    QCOMPARE(loadFailureText(PictureLoadReason(reason), QStringLiteral("x.png"), false), text);
}

// The box is built and inspected but never run, as a modal box would wait for a click and stop the
// test.
void Form1UsabilityTest::messageBox() {
    // The name contains tags on purpose: read as rich text it would turn bold and lose them.
    const QString text = loadFailureText(PictureLoadReason::Missing, "<b>x</b>.png", false);
    const std::unique_ptr<QMessageBox> box = makeLoadFailureBox(nullptr, text);
    QCOMPARE(box->windowTitle(), QStringLiteral("Файл не загружен"));
    QCOMPARE(box->text(), text);
    QCOMPARE(box->textFormat(), Qt::PlainText);  // a name is never markup
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // One button only, since there is nothing to decide, and its label is in the window's
    // language.
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->buttons().first()->text(), QStringLiteral("Закрыть"));
}

void Form1UsabilityTest::borderAsTheStyleDrawsIt_data() {
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("enabled");
    // 2 at scale 1, up to 6 at scale 3; a disabled window draws from another colour group.
    for (int width : {1, 2, 3, 4, 6}) {
        // The width is part of the row's name, so a failure says at once which border was wrong.
        QTest::addRow("width %d", width) << width << true;
    }
    QTest::addRow("width 2, disabled") << 2 << false;
}

// The pane draws its sunken border itself; every pixel of it is the one the style's own
// sunken panel of that width has.
void Form1UsabilityTest::borderAsTheStyleDrawsIt() {
    QFETCH(int, lineWidth);
    QFETCH(bool, enabled);
    // Declared before its children, so it is destroyed after them. Being disabled, it disables
    // both children too.
    QWidget parent;
    parent.setEnabled(enabled);
    PaneView pane(&parent);
    QFrame frame(&parent);
    // The cast gives both entries of the list the type QFrame*. Pane and frame get the same
    // settings, so their borders may differ only in who draws them.
    for (QFrame* f : {static_cast<QFrame*>(&pane), &frame}) {
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        f->setLineWidth(lineWidth);
        // Width and height differ, so a border that mixed them up would show.
        f->resize(40 + lineWidth, 30);
    }
    const QImage drawn = pane.grab().toImage();
    const QImage style = frame.grab().toImage();
    QCOMPARE(drawn.size(), style.size());
    const QRect inside = pane.contentsRect();
    QCOMPARE(inside, frame.contentsRect());
    // Counts the compared pixels for the check at the end, without which a loop that skipped
    // everything would pass.
    int compared = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Only the border is of interest; inside it the pane paints its own content and the
            // frame does not.
            if (inside.contains(x, y)) continue;
            QVERIFY2(drawn.pixel(x, y) == style.pixel(x, y),
                     qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            ++compared;
        }
    }
    // For a line width of 2 the widget is 42 x 30 and the inside 38 x 26, so 1260 - 988 = 272
    // border pixels must have been compared.
    QCOMPARE(compared, drawn.width() * drawn.height() - inside.width() * inside.height());
}

void Form1UsabilityTest::focusMarkOnTheBorder() {
    open({});
    window_->activateWindow();
    // The focus exists only in an active window, and both the start state and the Tab key depend
    // on it.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    PaneView* picture1 = pane("Picture1");
    PaneView* pictureR = pane("PictureR");
    // PictureR without the focus serves as the plain look for both panes: they have the same size
    // and are both empty.
    const QImage unmarked = pictureR->grab().toImage();
    // At start Picture1 has the focus, but no key has moved it: no mark yet.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picture1));
    QCOMPARE(picture1->grab().toImage(), unmarked);

    QTest::keyClick(picture1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pictureR));
    const QImage marked = pictureR->grab().toImage();
    const QRect area(2, 2, 128, 128);
    // The 128 x 128 pixels inside the border must not change, so the mark covers nothing of the
    // picture.
    QCOMPARE(marked.copy(area), unmarked.copy(area));
    const QRgb highlight = pictureR->palette().color(QPalette::Highlight).rgb();
    // Corners and edges of a pane whose last pixel is 131. Points on the outer and the inner line
    // of the 2-pixel border are both included, so a mark one pixel thick would fail.
    for (const QPoint& p : {QPoint(0, 0), QPoint(1, 1), QPoint(131, 131), QPoint(1, 66),
                            QPoint(130, 66), QPoint(66, 0), QPoint(66, 131)}) {
        QCOMPARE(marked.pixel(p), highlight);
    }
    QCOMPARE(picture1->grab().toImage(), unmarked);  // the mark moved on

    // Once a key has moved the focus, the mark follows it also when a click moves it, as
    // the style does for the buttons.
    QTest::mouseClick(picture1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picture1));
    // The pane is as empty as PictureR was, so its marked image must be the same down to the
    // pixel.
    QCOMPARE(picture1->grab().toImage(), marked);
    QCOMPARE(pictureR->grab().toImage(), unmarked);
}

void Form1UsabilityTest::controlCharactersShown() {
    struct Case {
        const char* text;
        // UTF-16, since the expected text contains the symbols for control characters.
        const char16_t* shown;
    };
    // Codes below 32 move up by 0x2400: a newline, 10, becomes U+240A and a tab, 9, becomes
    // U+2409. Delete has its own symbol, U+2421, the control character U+0085 becomes U+FFFD, and
    // ordinary text passes unchanged.
    for (const Case& c :
         {Case{"a\nb", u"a\u240Ab"}, Case{"\tx", u"\u2409x"}, Case{"del\x7F", u"del\u2421"},
          Case{"\xC2\x85", u"\uFFFD"}, Case{"кот.png", u"кот.png"}}) {
        QCOMPARE(visibleControls(QString::fromUtf8(c.text)), QString::fromUtf16(c.shown));
    }

    // The list draws a name with a newline on its one line, and names it so in the tooltip.
    open({"two\nlines.png"});
    const QListWidgetItem* item = file1()->item(0);
    // The item keeps the real name with its newline, because lookup and loading go by it. Only
    // what is drawn or shown as a tooltip is changed.
    QCOMPARE(item->text(), QStringLiteral("two\nlines.png"));
    // The replacement happens in the delegate, so the test asks it directly for the text that it
    // would draw.
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(file1()->itemDelegate());
    QVERIFY(delegate != nullptr);
    QCOMPARE(delegate->displayText(item->text(), QLocale()), QStringLiteral("two\u240Alines.png"));
    QCOMPARE(item->toolTip(), QStringLiteral("two\u240Alines.png"));
}

// Makes this a test program of its own with its own main(); the moc output below belongs to the
// class declared in this source.
QTEST_MAIN(Form1UsabilityTest)
#include "form1_usability_test.moc"
