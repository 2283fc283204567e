#include "workbench/form1.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionButton>
#include <climits>
#include <cmath>

#include "frontend/files/npy_writer.h"
#include "frontend/layout/form1_layout.h"
#include "frontend/lesson/cycle_notes.h"
#include "pictures/picture_loader.h"
#include "workbench/coefficient_view.h"
#include "workbench/file_list.h"
#include "workbench/icons/window_icon_pixels.h"
#include "workbench/load_failure.h"
#include "workbench/pane_inspector.h"
#include "workbench/pane_view.h"
#include "workbench/popup_scale.h"
#include "workbench/shown_text.h"
#include "workbench/view_legend.h"
#include "workbench/window_font.h"
#include "workbench/window_language.h"
#include "workbench/zoom_window.h"

namespace wavebench {

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString latin(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// From arrays of pixels, which Qt wraps as they are: reading the PNG files instead goes
// through the image reader, which loads every image-format plugin (and their libraries)
// first and so doubled the time to the first frame, and parsing XPM arrays took 0.15 ms.
// Plugins are loaded only when a picture is. (Saving a pane as PNG loads them later, when
// asked.)
QIcon workbenchIcon() {
    struct IconPixels {
        int side;
        const std::uint32_t* words;
    };
    QIcon icon;
    for (const IconPixels& picture :
         {IconPixels{kIcon16x16cSide, kIcon16x16c}, IconPixels{kIcon32x16cSide, kIcon32x16c},
          IconPixels{kIcon32x256cSide, kIcon32x256c}}) {
        const QImage image(reinterpret_cast<const uchar*>(picture.words), picture.side,
                           picture.side, picture.side * 4, QImage::Format_RGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

Form1::Form1(QWidget* parent, QSettings* remembered) : QWidget(parent), remembered_(remembered) {
    // Russian, the source language, needs its translations too: the plurals and Qt's own
    // words. (A language installed already, by a window before this one, stays.)
    setWindowLanguage(windowLanguage());
    setWindowTitle(text(kForm1Caption));
    setWindowIcon(workbenchIcon());
    setFixedSize(kForm1Width, kForm1Height);
    setFont(windowFont(font()));

    notifyLoadFailure_ = [this](const QString& message) {
        needQtWords();
        makeLoadFailureBox(this, message)->exec();
    };
    chooseSaveName_ = [this](const QString& suggested, const QString& filter) {
        needQtWords();
        return QFileDialog::getSaveFileName(this, tr("Сохранить панель"), suggested, filter);
    };

    buildControls();
    connectCommands();
    inspector_ = new PaneInspector(bench_, panes_, this);
    views_ = new CoefficientViews(bench_, panes_, this);
    connect(views_, &CoefficientViews::viewChosen, this, [this](bool all) {
        if (all && views_->commonView()) {
            remember(QStringLiteral("views"), static_cast<int>(*views_->commonView()));
        }
        layoutStrip();
        if (zoom_ != nullptr) zoom_->refresh();
    });

    // The strip below the described client area; empty and hidden until something is on.
    legend_ = new ViewLegend(*views_, this);
    legend_->hide();

    liveDelay_.setSingleShot(true);
    liveDelay_.setInterval(kLiveDelayMs);
    connect(&liveDelay_, &QTimer::timeout, this, &Form1::rebuildLive);
    addShortcuts();
    // Every pane already shows the empty workbench: a view starts with the background.

    if (remembered_ != nullptr) {
        setLive(remembered_->value(QStringLiteral("live"), false).toBool());
        const int view = remembered_->value(QStringLiteral("views"), 0).toInt();
        if (view >= 0 && view <= static_cast<int>(CoefficientView::KeptDropped)) {
            setAllViews(static_cast<CoefficientView>(view));
        }
        const QVariant scale = remembered_->value(QStringLiteral("scale"), 1.0);
        if (scale.toString() == QLatin1String("fit")) {
            setScaleToFit();
        } else {
            setScale(scale.toDouble());
        }
        if (remembered_->contains(QStringLiteral("language"))) {
            setLanguage(remembered_->value(QStringLiteral("language")).toString() ==
                                QLatin1String("en")
                            ? Language::English
                            : Language::Russian);
        }
    }
}

Form1::~Form1() = default;

void Form1::setLoadFailureNotifier(LoadFailureNotifier notifier) {
    notifyLoadFailure_ = std::move(notifier);
}

void Form1::setSaveNameChooser(SaveNameChooser chooser) {
    chooseSaveName_ = std::move(chooser);
}

void Form1::remember(const QString& key, const QVariant& value) {
    if (remembered_ != nullptr) remembered_->setValue(key, value);
}

void Form1::buildControls() {
    // A line edit lays out its text in the application's font while it is being made, before
    // it takes the window's: that alone loaded a second font, the desktop's regular face
    // besides the narrowed one every control draws with, a millisecond and a few hundred
    // kilobytes before the first frame. So the controls are made while the application's
    // font is the window's, and the menus and dialogs get the desktop's font back after.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font());
    std::map<std::string_view, QWidget*> byName;
    for (const ControlSpec& spec : kForm1Controls) {
        QWidget* widget = nullptr;
        switch (spec.kind) {
            case ControlKind::Pane: {
                auto* pane = new PaneView(this);
                for (PaneId id : kAllPanes) {
                    if (paneName(id) == spec.name) panes_[static_cast<std::size_t>(id)] = pane;
                }
                widget = pane;
                break;
            }
            case ControlKind::Field: {
                auto* field = new QLineEdit(text(spec.text), this);
                for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
                    if (fieldName(kSettingsFields[i]) == spec.name) fields_[i] = field;
                }
                widget = field;
                break;
            }
            case ControlKind::Button: {
                auto* button = new QPushButton(text(spec.text), this);
                button->installEventFilter(this);
                buttons_[text(spec.name)] = button;
                widget = button;
                break;
            }
            case ControlKind::FileList:
                file1_ = new FileList(this);
                widget = file1_;
                break;
            case ControlKind::Label: {
                auto* label = new QLabel(text(spec.text), this);
                label->setTextFormat(Qt::PlainText);
                widget = label;
                break;
            }
        }
        widget->setObjectName(text(spec.name));
        widget->setGeometry(spec.x, spec.y, spec.width, spec.height);
        layoutGeometry_[widget] = widget->geometry();
        byName[spec.name] = widget;
    }

    QApplication::setFont(applicationFont);
    // Nothing can be loaded until a file has been picked.
    loadButton()->setEnabled(false);

    for (PaneView* pane : panes_) pane->installEventFilter(this);
    for (std::size_t i = 1; i < kForm1FocusOrder.size(); ++i) {
        setTabOrder(byName.at(kForm1FocusOrder[i - 1]), byName.at(kForm1FocusOrder[i]));
    }
    byName.at(kForm1FocusOrder.front())->setFocus();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        const std::optional<PaneId> pane = paneOf(watched);
        if (!pane) return QWidget::eventFilter(watched, event);
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        QPoint at = menuEvent->globalPos();
        if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
            const PaneView* view = panes_[static_cast<std::size_t>(*pane)];
            at = view->mapToGlobal(view->rect().center());
        }
        openMenuAt(pane, at);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const std::optional<PaneId> pane = paneOf(watched);
            pane && key->matches(QKeySequence::Copy)) {
            copyPane(*pane);
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button != nullptr && enter && plain) {
            // Held down, it clicks once, as Space does.
            if (!key->isAutoRepeat()) button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::connectCommands() {
    QPushButton* load = loadButton();
    connect(file1_, &FileList::fileClicked, this, &Form1::fileClicked);
    // Enter in the list does what a Click on the load button does; click() does nothing
    // while the button is disabled.
    connect(file1_, &FileList::enterPressed, load, &QPushButton::click);
    // A double-click is a click that selects the file, then a load.
    connect(file1_, &QListWidget::itemDoubleClicked, load, &QPushButton::click);
    for (QLineEdit* field : fields_) {
        // textEdited, not textChanged: a count the window corrects itself is no edit.
        connect(field, &QLineEdit::textEdited, this, &Form1::fieldEdited);
    }
    // A caption that named a file which is gone would load the fallback under that name.
    connect(file1_, &FileList::selectedFileGone, this,
            [this] { showLoadCaption(layoutCaption(kLoadCaption), QString()); });

    // Each button runs what its row of the layout table says.
    for (const ControlSpec& spec : kForm1Controls) {
        QPushButton* button =
            spec.kind == ControlKind::Button ? buttons_.at(text(spec.name)) : nullptr;
        if (std::holds_alternative<LoadChosenFile>(spec.runs)) {
            connect(button, &QPushButton::clicked, this, &Form1::loadPicture);
        } else if (const Command* runs = std::get_if<Command>(&spec.runs)) {
            const Command command = *runs;
            if (readsSettings(command)) {
                connect(button, &QPushButton::clicked, this,
                        [this, command] { runCodec(command); });
            } else {
                connect(button, &QPushButton::clicked, this,
                        [this, command] { runOnPanes(command); });
            }
        }
    }
}

QPushButton* Form1::loadButton() const {
    return buttons_.at(text(loadButtonName()));
}

void Form1::fileClicked(const QString& name) {
    loadButton()->setEnabled(true);
    showLoadCaption(layoutCaption(kLoadCaptionPrefix), name);
}

// The caption is `prefix` and `name`; what does not fit the button is cut out of the
// middle of the name, and the whole caption is the button's tooltip.
void Form1::showLoadCaption(const QString& prefix, const QString& name) {
    captionName_ = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    QPushButton* command1 = loadButton();
    QStyleOptionButton option;
    option.initFrom(command1);
    // The style draws the caption centred in the button's contents and cuts off both of
    // its ends where it is wider.
    const int room =
        command1->style()->subElementRect(QStyle::SE_PushButtonContents, &option, command1).width();
    QString shown = fittedCaption(prefix, name, command1->fontMetrics(), room);
    // An ampersand in a file name is no keyboard shortcut.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    command1->setText(shown);
    command1->setToolTip(name.isEmpty() ? QString() : visibleControls(prefix + name));
}

void Form1::loadPicture() {
    // A picked file that left the folder is still the one the user asked for.
    const QByteArray selected = file1_->pickedFileBytes();
    const bool fallback = selected.isEmpty();
    try {
        showPicture(bench_.get(), loadPictureFile(fallback ? std::string(kFallbackPicturePath)
                                                           : selected.toStdString()));
    } catch (const PictureLoadError& error) {
        // The source pane keeps what it showed; only the user is told, in the window's
        // words rather than the loader's English ones.
        const QString name = fallback ? text(kFallbackPicturePath) : file1_->pickedFileName();
        notifyLoadFailure_(loadFailureText(error.reason(), name, fallback));
        return;
    }
    inspector_->pictureLoaded();
    liveChannels_.pictureLoaded();
    setNote(QString());
    panes_[static_cast<std::size_t>(PaneId::Picture1)]->showPane(
        bench_.get().panes[PaneId::Picture1]);
    if (zoom_ != nullptr) zoom_->refresh();
}

void Form1::runOnPanes(Command command) {
    liveChannels_.run(bench_.get(), command);
    inspector_->commandRan(command);
    showNoteAfter(command);
    showPanes(panesChangedBy(command));
}

void Form1::readFields() {
    // The fields are read only now, when a command needs them.
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        fieldText(bench_.get().settings, kSettingsFields[i]) = fields_[i]->text().toStdString();
    }
}

void Form1::showCorrectedFields() {
    // A corrected level count shows in its field at once; untouched texts are left alone
    // so the cursor and undo history of a field stay as they were.
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        const QString corrected = text(fieldText(bench_.get().settings, kSettingsFields[i]));
        if (fields_[i]->text() != corrected) fields_[i]->setText(corrected);
    }
}

void Form1::runCodec(Command command) {
    readFields();
    liveChannels_.run(bench_.get(), command);
    inspector_->commandRan(command);
    showCorrectedFields();
    showNoteAfter(command);
    showPanes(panesChangedBy(command));
}

void Form1::showPanes(std::span<const PaneId> ids) {
    for (PaneId id : ids) panes_[static_cast<std::size_t>(id)]->showPane(views_->shown(id));
    if (zoom_ != nullptr) zoom_->refresh();
}

// Live mode ------------------------------------------------------------------------------

void Form1::setLive(bool on) {
    live_ = on;
    if (!on) liveDelay_.stop();
    layoutStrip();
}

void Form1::fieldEdited() {
    if (!live_ || !liveChannels_.ready()) return;
    for (QLineEdit* field : fields_) {
        // "4" on the way to "40" is a number; "", "-" and "2," are not yet: wait.
        if (!readsAsNumber(field->text().toStdString())) {
            liveDelay_.stop();
            return;
        }
    }
    liveDelay_.start();
}

void Form1::rebuildLive() {
    if (!live_ || !liveChannels_.ready()) return;
    readFields();
    if (!liveChannels_.rebuild(bench_.get())) return;
    inspector_->commandRan(Command::Transform);
    inspector_->commandRan(Command::Restore);
    showCorrectedFields();
    setNote(QString());
    showPanes();
}

// The note ---------------------------------------------------------------------------------

void Form1::showNoteAfter(Command command) {
    if (command == Command::Transform && transformReadRebuiltChannels(bench_.get())) {
        noteWords_ = [] {
            return tr(
                "Преобразованы каналы, которые построило восстановление: в них уже нет "
                "отброшенных деталей, так что новый порог сравнивается не с исходным "
                "изображением. Чтобы начать с исходного, нажмите «Разложить в YCbCr», "
                "затем «Преобразовать в Wavelet» (или включите живой режим).");
        };
    } else if (command == Command::Restore && !restoreCountMismatches(bench_.get()).empty()) {
        const std::vector<CountMismatch> mismatches = restoreCountMismatches(bench_.get());
        noteWords_ = [mismatches] {
            QStringList differ;
            for (const CountMismatch& m : mismatches) {
                differ << tr("%1: преобразование %2, восстановление %3")
                              .arg(latin(channelName(m.channel)))
                              .arg(m.transformed)
                              .arg(m.restored);
            }
            return tr("Восстановление прочитало не те числа уровней, с которыми были сделаны "
                      "коэффициенты (%1), поэтому изображение искажено. Верните эти числа "
                      "или преобразуйте заново.")
                .arg(differ.join(QStringLiteral("; ")));
        };
    } else {
        noteWords_ = nullptr;
    }
    showNote();
}

void Form1::setNote(QString text) {
    noteWords_ = text.isEmpty() ? std::function<QString()>() : [text] { return text; };
    showNote();
}

// Made at the first note, so a window that never needs one has only its described labels.
void Form1::showNote() {
    const QString words = noteWords_ ? noteWords_() : QString();
    if (note_ == nullptr) {
        if (words.isEmpty()) return;
        note_ = new QLabel(this);
        note_->setObjectName(QStringLiteral("Note"));
        note_->setWordWrap(true);
        note_->setTextFormat(Qt::PlainText);
        note_->setFrameStyle(QFrame::Box | QFrame::Plain);
        note_->setAutoFillBackground(true);
        QPalette notePalette = note_->palette();
        notePalette.setColor(QPalette::Window, QColor(255, 244, 200));
        notePalette.setColor(QPalette::WindowText, Qt::black);
        note_->setPalette(notePalette);
    }
    note_->setText(words);
    layoutStrip();
}

QString Form1::noteText() const {
    return note_ != nullptr && !note_->isHidden() ? note_->text() : QString();
}

// The strip of live mode's mark, the views' legend and the note. Each shows only while it has
// something to say; the strip goes below the panes, where the window grows by what shows,
// unless the window would then be taller than its screen: then in a column beside the
// described client area, where the screen has room for one.
void Form1::layoutStrip() {
    if (legend_ == nullptr) return;
    legend_->setFirstLine(
        live_ ? tr("Живой режим: правка порога или числа уровней сразу преобразует и "
                   "восстанавливает из каналов последнего «Разложить в YCbCr».")
              : QString());
    legend_->setScale(scale_);
    const bool legendShown = !legend_->lines().isEmpty();
    const bool noteShown = note_ != nullptr && !note_->text().isEmpty();
    legend_->setVisible(legendShown);
    if (note_ != nullptr) note_->setVisible(noteShown);

    constexpr int kMargin = 8;
    // Places the strip's parts one under the other from (x, y), `width` wide (at scale 1),
    // and gives the height they end at.
    const auto stack = [&](int x, int y, int width, bool place) {
        const auto scaled = [this](int v) { return static_cast<int>(std::lround(v * scale_)); };
        if (legendShown) {
            const int height = legend_->unscaledHeightFor(width);
            if (place) legend_->setGeometry(scaled(x), scaled(y), scaled(width), scaled(height));
            y += height;
        }
        if (noteShown) {
            const int height = note_->heightForWidth(scaled(width));
            if (place) note_->setGeometry(scaled(x), scaled(y) + 2, scaled(width), height);
            y += static_cast<int>(std::lround(height / scale_)) + 6;
        }
        return y;
    };
    const QSize room = screenRoom();
    const auto fits = [&](int width, int height) {
        return std::lround(width * scale_) <= room.width() &&
               std::lround(height * scale_) <= room.height();
    };
    const int below = stack(kMargin, kForm1Height, kForm1Width - 2 * kMargin, false);
    // The column takes what the screen has beside the client area, up to a comfortable
    // reading width; narrower than kNarrowest it would be too tall to read.
    constexpr int kWidest = 320;
    constexpr int kNarrowest = 160;
    const int side =
        std::min(kWidest, static_cast<int>(room.width() / scale_) - kForm1Width) - kMargin;
    if ((legendShown || noteShown) && !fits(kForm1Width, below) && side >= kNarrowest) {
        const int height =
            std::max(kForm1Height, stack(kForm1Width, kMargin, side, true) + kMargin);
        setFixedSize(static_cast<int>(std::lround((kForm1Width + side + kMargin) * scale_)),
                     static_cast<int>(std::lround(height * scale_)));
        return;
    }
    stack(kMargin, kForm1Height, kForm1Width - 2 * kMargin, true);
    setFixedSize(static_cast<int>(std::lround(kForm1Width * scale_)),
                 static_cast<int>(std::lround(below * scale_)));
}

QSize Form1::screenRoom() const {
    const QScreen* on = screen();
    if (on == nullptr) return {INT_MAX, INT_MAX};
    // The frame the window manager adds (title bar, borders), known once the window is
    // shown; before that, a usual title bar's.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, kTitleBarGuess);
    return on->availableGeometry().size() - frame;
}

// Scale ------------------------------------------------------------------------------------

void Form1::setScaleToFit() {
    const QSize room = screenRoom();
    double chosen = kScales.front();
    for (double scale : kScales) {
        if (std::lround(kForm1Width * scale) <= room.width() &&
            std::lround(kForm1Height * scale) <= room.height()) {
            chosen = scale;
        }
    }
    setScale(chosen);
}

void Form1::setScale(double scale) {
    if (!(scale >= 1.0 && scale <= 3.0)) return;
    scale_ = scale;
    setPopupScale(scale);
    const auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    QFont scaledFont = font();
    scaledFont.setPixelSize(scaled(kWindowFontPixelSize));
    setFont(scaledFont);
    for (const auto& [widget, rect] : layoutGeometry_) {
        // Both edges scaled, so neighbours stay flush whatever the rounding.
        widget->setGeometry(
            QRect(QPoint(scaled(rect.left()), scaled(rect.top())),
                  QPoint(scaled(rect.right() + 1) - 1, scaled(rect.bottom() + 1) - 1)));
    }
    for (PaneView* pane : panes_) pane->setLineWidth(scaled(kPaneBorder));
    if (captionName_) {
        showLoadCaption(layoutCaption(kLoadCaptionPrefix), *captionName_);
    }
    layoutStrip();
    if (zoom_ != nullptr) zoom_->rescale();
}

// Language ---------------------------------------------------------------------------------

void Form1::setLanguage(Language language) {
    if (!setWindowLanguage(language)) {
        setNote(QStringLiteral("The English translation could not be loaded."));
        return;
    }
    retranslate();
}

void Form1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void Form1::retranslate() {
    if (legend_ == nullptr) return;  // still being built
    for (const ControlSpec& spec : kForm1Controls) {
        if (spec.kind == ControlKind::Label) {
            findChild<QLabel*>(text(spec.name))->setText(layoutCaption(spec.text));
        } else if (spec.kind == ControlKind::Button && spec.name != loadButtonName()) {
            buttons_.at(text(spec.name))->setText(layoutCaption(spec.text));
        }
    }
    if (captionName_) {
        showLoadCaption(layoutCaption(kLoadCaptionPrefix), *captionName_);
    } else {
        showLoadCaption(layoutCaption(kLoadCaption), QString());
    }
    inspector_->languageChanged();
    showNote();
    if (zoom_ != nullptr) zoom_->retranslate();
    layoutStrip();
}

// Views, zoom, saving ----------------------------------------------------------------------

void Form1::setAllViews(CoefficientView view) {
    views_->setAllViews(view);
    layoutStrip();
    if (zoom_ != nullptr) zoom_->refresh();
}

ZoomWindow* Form1::openZoomWindow(PaneId id) {
    if (zoom_ == nullptr) zoom_ = new ZoomWindow(bench_.get(), panes_, *views_, this);
    zoom_->setPane(id);
    zoom_->show();
    zoom_->raise();
    return zoom_;
}

void Form1::tell(const QString& message) {
    setNote(message);
}

bool Form1::savePanePng(PaneId id, const QString& path) {
    // The view's image is what the pane shows, one pixel a pane pixel, 8 bits a colour:
    // PNG keeps it exactly.
    const QString reason = saveWhole(path, [this, id](QSaveFile& file) {
        return panes_[static_cast<std::size_t>(id)]->image().save(&file, "PNG");
    });
    if (reason.isEmpty()) return true;
    tell(tr("Не удалось сохранить панель %1 в файл «%2»: %3.")
             .arg(latin(paneName(id)), path, reason));
    return false;
}

bool Form1::savePlaneNpy(Channel channel, const QString& path) {
    const Plane& plane = bench_.get().wave(channel);
    const std::string npy = npyFloat32(plane.data(), Plane::kSide, Plane::kSide);
    const QString reason = saveWhole(path, [&npy](QSaveFile& file) {
        return file.write(npy.data(), static_cast<qint64>(npy.size())) ==
               static_cast<qint64>(npy.size());
    });
    if (reason.isEmpty()) return true;
    tell(tr("Не удалось сохранить плоскость %1 в файл «%2»: %3.")
             .arg(QStringLiteral("Wave") + latin(channelName(channel)), path, reason));
    return false;
}

// Written whole or not at all, as the twin writes its files: into a temporary beside the
// file, renamed over it only when complete. The reason is the system's, in Qt's words (Qt's
// own Russian translates the usual ones).
QString Form1::saveWhole(const QString& path, const std::function<bool(QSaveFile&)>& write) {
    needQtWords();  // the system's reason, in Qt's words
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (!write(file)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason.isEmpty() || file.error() == QFileDevice::NoError ? tr("данные не записались")
                                                                        : reason;
    }
    if (!file.commit()) return file.errorString();
    return QString();
}

void Form1::copyPane(PaneId id) {
    QGuiApplication::clipboard()->setImage(panes_[static_cast<std::size_t>(id)]->image());
}

void Form1::savePaneAs(PaneId id, bool plane) {
    std::optional<Channel> channel;
    for (Channel c : kChannels) {
        if (coefficientPane(c) == id) channel = c;
    }
    if (plane && !channel) return;
    const QString suggested =
        plane ? (QStringLiteral("Wave") + latin(channelName(*channel))) + QStringLiteral(".npy")
              : latin(paneName(id)) + QStringLiteral(".png");
    const QString filter = plane ? tr("Массив numpy (*.npy)") : tr("Изображение PNG (*.png)");
    const QString path = chooseSaveName_(suggested, filter);
    if (path.isEmpty()) return;
    if (plane) {
        savePlaneNpy(*channel, path);
    } else {
        savePanePng(id, path);
    }
}

// Menu and keys ----------------------------------------------------------------------------

std::optional<PaneId> Form1::paneOf(const QObject* object) const {
    for (PaneId id : kAllPanes) {
        if (panes_[static_cast<std::size_t>(id)] == object) return id;
    }
    return std::nullopt;
}

std::optional<PaneId> Form1::paneForKeys() const {
    for (PaneId id : kAllPanes) {
        const PaneView* view = panes_[static_cast<std::size_t>(id)];
        if (view->underMouse()) return id;
    }
    return paneOf(QApplication::focusWidget());
}

QMenu* Form1::makeContextMenu(std::optional<PaneId> pane) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    std::optional<Channel> channel;
    for (Channel c : kChannels) {
        if (pane && coefficientPane(c) == *pane) channel = c;
    }
    if (channel) {
        // This pane's view first, as the right-click on a coefficient pane always offered.
        views_->addViewActions(menu, *channel);
        menu->addSeparator();
    }
    views_->addAllViewsMenu(menu);
    if (pane) {
        const PaneId id = *pane;
        QAction* zoom = menu->addAction(tr("Увеличение, разность, гистограммы…"));
        zoom->setObjectName(QStringLiteral("ZoomAction"));
        zoom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        connect(zoom, &QAction::triggered, this, [this, id] { openZoomWindow(id); });
        QAction* png = menu->addAction(tr("Сохранить панель как PNG…"));
        png->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        connect(png, &QAction::triggered, this, [this, id] { savePaneAs(id, false); });
        if (channel) {
            QAction* npy = menu->addAction(tr("Сохранить плоскость как .npy…"));
            npy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
            connect(npy, &QAction::triggered, this, [this, id] { savePaneAs(id, true); });
        }
        QAction* copy = menu->addAction(tr("Копировать панель"));
        copy->setShortcut(QKeySequence::Copy);
        connect(copy, &QAction::triggered, this, [this, id] { copyPane(id); });
    }
    menu->addSeparator();
    QAction* live = menu->addAction(tr("Живой режим"));
    live->setObjectName(QStringLiteral("LiveAction"));
    live->setCheckable(true);
    live->setChecked(live_);
    live->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(live, &QAction::toggled, this, [this](bool on) {
        setLive(on);
        remember(QStringLiteral("live"), on);
    });

    QMenu* scales = menu->addMenu(tr("Масштаб"));
    scales->setObjectName(QStringLiteral("ScaleMenu"));
    auto* scaleGroup = new QActionGroup(scales);
    for (double scale : kScales) {
        QAction* action = scales->addAction(QStringLiteral("%1 ×").arg(QLocale().toString(scale)));
        action->setCheckable(true);
        action->setChecked(scale == scale_);
        scaleGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, scale] {
            setScale(scale);
            remember(QStringLiteral("scale"), scale);
        });
    }
    scales->addSeparator();
    QAction* fit = scales->addAction(tr("Наибольший, что помещается на экране"));
    fit->setObjectName(QStringLiteral("FitScaleAction"));
    scaleGroup->addAction(fit);
    fit->setCheckable(true);
    connect(fit, &QAction::triggered, this, [this] {
        setScaleToFit();
        remember(QStringLiteral("scale"), QStringLiteral("fit"));
    });

    QMenu* languages = menu->addMenu(tr("Язык"));
    languages->setObjectName(QStringLiteral("LanguageMenu"));
    auto* languageGroup = new QActionGroup(languages);
    // Each language by its own name, so it can be found whatever the window speaks.
    for (const auto& [language, name, code] :
         {std::tuple{Language::Russian, QStringLiteral("Русский"), QStringLiteral("ru")},
          std::tuple{Language::English, QStringLiteral("English"), QStringLiteral("en")}}) {
        QAction* action = languages->addAction(name);
        action->setCheckable(true);
        action->setChecked(windowLanguage() == language);
        languageGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, language, code] {
            setLanguage(language);
            remember(QStringLiteral("language"), code);
        });
    }
    return menu;
}

void Form1::openMenuAt(std::optional<PaneId> pane, QPoint globalPos) {
    // popup, not exec: the event loop goes on, so nothing waits on the menu.
    makeContextMenu(pane)->popup(globalPos);
}

void Form1::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) at = mapToGlobal(rect().center());
    openMenuAt(std::nullopt, at);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the context menu of the focused control, as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || !isAncestorOf(focused)) focused = this;
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, focused->rect().center(),
                                    focused->mapToGlobal(focused->rect().center()));
        QApplication::sendEvent(focused, &menuEvent);
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The first frame is flushed to the screen before the event loop runs anything queued
    // here: what it does not need is done just after it, before any click can need it (the
    // workbench would be made at its first use anyway).
    if (!firstFrameOut_) {
        firstFrameOut_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                bench_.get();
                file1_->watchFolder();
            },
            Qt::QueuedConnection);
    }
}

void Form1::addShortcuts() {
    const auto add = [this](QKeySequence keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        setLive(!live_);
        remember(QStringLiteral("live"), live_);
    });
    const std::array<CoefficientView, 3> views = {
        CoefficientView::Words, CoefficientView::Magnitude, CoefficientView::KeptDropped};
    for (std::size_t i = 0; i < views.size(); ++i) {
        const CoefficientView view = views[i];
        add(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i))),
            [this, view] {
                setAllViews(view);
                remember(QStringLiteral("views"), static_cast<int>(view));
            });
    }
    add(QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
        if (const auto pane = paneForKeys()) openZoomWindow(*pane);
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (const auto pane = paneForKeys()) savePaneAs(*pane, false);
    });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] {
        if (const auto pane = paneForKeys()) savePaneAs(*pane, true);
    });
}

}  // namespace wavebench
