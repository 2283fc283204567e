#pragma once

#include <QObject>
#include <array>
#include <optional>

#include "codec/workbench_state.h"
#include "workbench/window_workbench.h"

class QMenu;

namespace wavebench {

class PaneView;

// How a coefficient pane is drawn, chosen from the window's context menu for one pane or
// for all three: the colour words (what every command and the twin see; the default),
// |value| stretched per quadrant of each level, or kept and dropped detail. The choice
// changes only the drawing, never a pane's words, and holds across transforms.
enum class CoefficientView { Words, Magnitude, KeptDropped };

class CoefficientViews : public QObject {
    Q_OBJECT
  public:
    // `views` are the window's panes by PaneId; the planes' layout is the last transform's
    // record in the workbench.
    CoefficientViews(const WindowWorkbench& bench, const std::array<PaneView*, kPaneCount>& views,
                     QObject* parent);

    CoefficientView view(Channel channel) const {
        return chosen_[static_cast<std::size_t>(channel)];
    }
    // Redraws the channel's coefficient pane in the view.
    void setView(Channel channel, CoefficientView view);
    // The same for all three coefficient panes.
    void setAllViews(CoefficientView view);
    // The one view all three show, or nothing while they differ.
    std::optional<CoefficientView> commonView() const;

    // What a pane is to show: the workbench's own, or the chosen drawing of a coefficient
    // plane while its pane shows that plane.
    const Pane& shown(PaneId id);

    // The view choices for one channel's pane, checked as chosen, in the menu's order.
    void addViewActions(QMenu* menu, Channel channel);
    // The same choices for all three panes at once, in a submenu.
    void addAllViewsMenu(QMenu* menu);

  signals:
    // A menu entry chose a view: for one pane (all = false) or for all three.
    void viewChosen(bool all);

  private:
    const WindowWorkbench& bench_;
    std::array<PaneView*, kPaneCount> views_;
    std::array<CoefficientView, 3> chosen_{};
    std::array<std::optional<Pane>, 3> drawn_;
};

// The menu caption of a view, in the window's language.
QString viewCaption(CoefficientView view);

}  // namespace wavebench
