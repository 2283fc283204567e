#include "workbench/form1.h"

#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStyleOptionButton>

#include "frontend/form1_layout.h"
#include "pictures/picture_loader.h"
#include "workbench/coefficient_view.h"
#include "workbench/file_list.h"
#include "workbench/icons/window_icon_xpm.h"
#include "workbench/load_failure.h"
#include "workbench/pane_inspector.h"
#include "workbench/pane_view.h"
#include "workbench/shown_text.h"

namespace wavebench {

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A pixel size close to the small sans-serif the layout was drawn for, slightly narrowed,
// so that every caption fits its label and button whatever the desktop's font size
// ("Погрешность:" has only 73 pixels).
constexpr int kFontPixelSize = 11;
constexpr int kFontStretch = 85;

// From XPM arrays, which Qt parses directly: reading the PNG files instead goes through
// the image reader, which loads every image-format plugin (and their libraries) first and
// so doubled the time to the first frame. Plugins are loaded only when a picture is.
QIcon workbenchIcon() {
    QIcon icon;
    for (const char* const* xpm : {kIcon16x16c, kIcon32x16c, kIcon32x256c}) {
        icon.addPixmap(QPixmap(xpm));
    }
    return icon;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(text(kForm1Caption));
    setWindowIcon(workbenchIcon());
    setFixedSize(kForm1Width, kForm1Height);
    QFont smallFont = font();
    smallFont.setPixelSize(kFontPixelSize);
    smallFont.setStretch(kFontStretch);
    setFont(smallFont);

    notifyLoadFailure_ = [this](const QString& message) {
        makeLoadFailureBox(this, message)->exec();
    };

    buildControls();
    connectCommands();
    inspector_ = new PaneInspector(bench_, panes_, this);
    views_ = new CoefficientViews(bench_, panes_, this);
    showPanes();
}

void Form1::setLoadFailureNotifier(LoadFailureNotifier notifier) {
    notifyLoadFailure_ = std::move(notifier);
}

void Form1::buildControls() {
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
        byName[spec.name] = widget;
    }

    // Nothing can be loaded until a file has been picked.
    loadButton()->setEnabled(false);

    for (std::size_t i = 1; i < kForm1FocusOrder.size(); ++i) {
        setTabOrder(byName.at(kForm1FocusOrder[i - 1]), byName.at(kForm1FocusOrder[i]));
    }
    byName.at(kForm1FocusOrder.front())->setFocus();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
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
    // A caption that named a file which is gone would load the fallback under that name.
    connect(file1_, &FileList::selectedFileGone, this,
            [this] { showLoadCaption(text(kLoadCaption), QString()); });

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
    showLoadCaption(text(kLoadCaptionPrefix), name);
}

// The caption is `prefix` and `name`; what does not fit the button is cut out of the
// middle of the name, and the whole caption is the button's tooltip.
void Form1::showLoadCaption(const QString& prefix, const QString& name) {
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
        showPicture(bench_, loadPictureFile(fallback ? std::string(kFallbackPicturePath)
                                                     : selected.toStdString()));
    } catch (const PictureLoadError& error) {
        // The source pane keeps what it showed; only the user is told, in the window's
        // words rather than the loader's English ones.
        const QString name = fallback ? text(kFallbackPicturePath) : file1_->pickedFileName();
        notifyLoadFailure_(loadFailureText(error.reason(), name, fallback));
        return;
    }
    inspector_->pictureLoaded();
    panes_[static_cast<std::size_t>(PaneId::Picture1)]->showPane(bench_.panes[PaneId::Picture1]);
}

void Form1::runOnPanes(Command command) {
    runCommand(bench_, command);
    inspector_->commandRan(command);
    showPanes(panesChangedBy(command));
}

void Form1::runCodec(Command command) {
    // The fields are read only now, when a command needs them.
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        fieldText(bench_.settings, kSettingsFields[i]) = fields_[i]->text().toStdString();
    }
    runCommand(bench_, command);
    inspector_->commandRan(command);
    // A corrected level count shows in its field at once; untouched texts are left alone
    // so the cursor and undo history of a field stay as they were.
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        const QString corrected = text(fieldText(bench_.settings, kSettingsFields[i]));
        if (fields_[i]->text() != corrected) fields_[i]->setText(corrected);
    }
    showPanes(panesChangedBy(command));
}

void Form1::showPanes(std::span<const PaneId> ids) {
    for (PaneId id : ids) panes_[static_cast<std::size_t>(id)]->showPane(views_->shown(id));
}

}  // namespace wavebench
