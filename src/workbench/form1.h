#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "codec/commands.h"
#include "codec/workbench_state.h"
#include "frontend/figures/figures_table.h"
#include "frontend/lesson/live_channels.h"
#include "workbench/window_workbench.h"

class QLabel;
class QMenu;
class QSaveFile;
class QSettings;

namespace wavebench {

class CoefficientViews;
class FileList;
class PaneInspector;
class PaneView;
class ViewLegend;
class ZoomWindow;
enum class CoefficientView;

// The workbench window. It computes nothing itself: it shows the panes of its Workbench
// and runs the core's commands on it when a button is clicked.
//
// Beyond the buttons, all switched off at start unless remembered or asked for on the
// command line: live mode, views for all coefficient panes with a legend, a zoom and
// difference window, saving and copying a pane, a projector scale and English. Its context
// menu (right click, the Menu key or Shift+F10) reaches all of them.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    // Told, in plain words, which file could not be loaded and why.
    using LoadFailureNotifier = std::function<void(const QString& message)>;
    // Asked for the file a pane is saved to (the suggested name and the file filter);
    // an empty answer saves nothing.
    using SaveNameChooser = std::function<QString(const QString& suggested, const QString& filter)>;

    // `remembered` keeps the context menu's choices between runs (the user's settings in
    // the program, a temporary file in the tests); without it nothing is remembered.
    explicit Form1(QWidget* parent = nullptr, QSettings* remembered = nullptr);
    ~Form1() override;

    // The default shows the warning box of makeLoadFailureBox; tests put their own in its
    // place.
    void setLoadFailureNotifier(LoadFailureNotifier notifier);
    // The default asks with the toolkit's file dialog.
    void setSaveNameChooser(SaveNameChooser chooser);

    const Workbench& workbench() const { return bench_.get(); }

    // Live mode: an edit of a threshold or level count runs transform and restore from the
    // channels of the last YCbCr press, once every field reads as a number.
    void setLive(bool on);
    bool live() const { return live_; }
    // Projector scale 1, 1.5, 2 or 3: the window, its controls and fonts; panes are drawn
    // nearest-neighbour, so a shown pixel stays one colour.
    // The popups, the zoom window and the dialogs follow it (popup_scale.h); the window's
    // strip goes beside the panes where below them it would leave the screen.
    void setScale(double scale);
    double scale() const { return scale_; }
    // The largest of kScales at which the window fits its screen.
    void setScaleToFit();
    // Russian (the default) or English, for every caption, message, tooltip and menu.
    void setLanguage(Language language);
    // All three coefficient panes in one view.
    void setAllViews(CoefficientView view);

    // The note under the panes (empty while none is shown).
    QString noteText() const;

    // Saves the pane as shown (PNG, exact colours) or its coefficient plane (.npy, float32
    // 152 x 152 as the twin writes it); copies the pane as shown to the clipboard. Return
    // false, after telling the user, when nothing could be written.
    bool savePanePng(PaneId id, const QString& path);
    bool savePlaneNpy(Channel channel, const QString& path);
    void copyPane(PaneId id);

    // The zoom and difference window, opened for a pane (nullptr until first opened).
    ZoomWindow* openZoomWindow(PaneId id);
    ZoomWindow* zoomWindow() const { return zoom_; }

    // The window's context menu, for a pane or (none) for the window itself.
    QMenu* makeContextMenu(std::optional<PaneId> pane);

    // The scales the menu offers.
    static constexpr std::array<double, 4> kScales = {1.0, 1.5, 2.0, 3.0};

  protected:
    // Return and Enter press a focused button, as Space does; panes open the context menu.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void buildControls();
    void connectCommands();
    void addShortcuts();
    QPushButton* loadButton() const;

    void fileClicked(const QString& name);
    void showLoadCaption(const QString& prefix, const QString& name);
    void loadPicture();
    void runOnPanes(Command command);
    void runCodec(Command command);
    // Reads the fields into the settings, and after a codec command shows corrected counts.
    void readFields();
    void showCorrectedFields();
    // Shows the given panes again (all eleven by default); a command shows only those it
    // changed.
    void showPanes(std::span<const PaneId> ids = kAllPanes);

    void fieldEdited();
    void rebuildLive();
    void showNoteAfter(Command command);
    void setNote(QString text);
    void showNote();
    void retranslate();
    void layoutStrip();
    std::optional<PaneId> paneOf(const QObject* object) const;
    // The pane under the pointer, else the focused one.
    std::optional<PaneId> paneForKeys() const;
    void openMenuAt(std::optional<PaneId> pane, QPoint globalPos);
    void remember(const QString& key, const QVariant& value);
    void savePaneAs(PaneId id, bool plane);
    // Empty when written, else why not.
    QString saveWhole(const QString& path, const std::function<bool(QSaveFile&)>& write);
    // The size the window may take on its screen, its frame left out.
    QSize screenRoom() const;
    void tell(const QString& message);

    WindowWorkbench bench_;
    bool firstFrameOut_ = false;  // what the first frame does not need is done after it
    std::array<PaneView*, kPaneCount> panes_{};
    std::array<QLineEdit*, kSettingsFields.size()> fields_{};
    std::map<QString, QPushButton*> buttons_;
    std::map<QWidget*, QRect> layoutGeometry_;  // each control's place at scale 1
    FileList* file1_ = nullptr;
    // The file named on the load button, for wording it again at another scale or language.
    std::optional<QString> captionName_;
    LoadFailureNotifier notifyLoadFailure_;
    SaveNameChooser chooseSaveName_;
    // What the pointer and the right-click reach: the settings of the last transform lay
    // out its planes for both.
    PaneInspector* inspector_ = nullptr;
    CoefficientViews* views_ = nullptr;
    ZoomWindow* zoom_ = nullptr;
    QSettings* remembered_ = nullptr;

    bool live_ = false;
    LiveChannels liveChannels_;
    // Typing "40" is two edits: the rebuild waits for a pause, so the panes show 40 and
    // never 4 on the way (and it shows well within 0.3 s of the last key).
    static constexpr int kLiveDelayMs = 150;
    QTimer liveDelay_;

    double scale_ = 1.0;
    // Below the described client area, shown only when needed: the legend of a view that
    // is not the colour words, and the note of a misleading command.
    ViewLegend* legend_ = nullptr;
    QLabel* note_ = nullptr;
    std::function<QString()> noteWords_;  // worded again when the language changes
};

}  // namespace wavebench
