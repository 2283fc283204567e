#pragma once

#include <array>
#include <functional>
#include <map>
#include <span>

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "codec/commands.h"
#include "codec/workbench_state.h"

namespace wavebench {

class CoefficientViews;
class FileList;
class PaneInspector;
class PaneView;

// The workbench window. It computes nothing itself: it shows the panes of its Workbench
// and runs the core's commands on it when a button is clicked.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    // Told, in plain Russian words, which file could not be loaded and why.
    using LoadFailureNotifier = std::function<void(const QString& message)>;

    explicit Form1(QWidget* parent = nullptr);

    // The default shows the warning box of makeLoadFailureBox; tests put their own in its
    // place.
    void setLoadFailureNotifier(LoadFailureNotifier notifier);

    const Workbench& workbench() const { return bench_; }

  protected:
    // Return and Enter press a focused button, as Space does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void connectCommands();
    QPushButton* loadButton() const;

    void fileClicked(const QString& name);
    void showLoadCaption(const QString& prefix, const QString& name);
    void loadPicture();
    void runOnPanes(Command command);
    void runCodec(Command command);
    // Shows the given panes again (all eleven by default); a command shows only those it
    // changed.
    void showPanes(std::span<const PaneId> ids = kAllPanes);

    Workbench bench_;
    std::array<PaneView*, kPaneCount> panes_{};
    std::array<QLineEdit*, kSettingsFields.size()> fields_{};
    std::map<QString, QPushButton*> buttons_;
    FileList* file1_ = nullptr;
    LoadFailureNotifier notifyLoadFailure_;
    // What the pointer and the right-click reach: the settings of the last transform lay
    // out its planes for both.
    PaneInspector* inspector_ = nullptr;
    CoefficientViews* views_ = nullptr;
};

}  // namespace wavebench
