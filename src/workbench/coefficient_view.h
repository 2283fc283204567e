#pragma once

#include <QObject>
#include <array>
#include <optional>

#include "codec/workbench_state.h"

class QMenu;

namespace wavebench {

class PaneView;

// How a coefficient pane is drawn, chosen from its right-click menu: the colour words
// (what every command and the twin see; the default, and what a restart gives), |value|
// stretched per quadrant of each level, or kept and dropped detail. The choice changes
// only the drawing, never a pane's words, and holds across transforms.
enum class CoefficientView { Words, Magnitude, KeptDropped };

class CoefficientViews : public QObject {
    Q_OBJECT
  public:
    // `views` are the window's panes by PaneId; the planes' layout is the last transform's
    // record in the workbench.
    CoefficientViews(const Workbench& bench, const std::array<PaneView*, kPaneCount>& views,
                     QObject* parent);

    CoefficientView view(Channel channel) const {
        return chosen_[static_cast<std::size_t>(channel)];
    }
    // Redraws the channel's coefficient pane in the view.
    void setView(Channel channel, CoefficientView view);

    // What a pane is to show: the workbench's own, or the chosen drawing of a coefficient
    // plane while its pane shows that plane.
    const Pane& shown(PaneId id);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QMenu* makeMenu(Channel channel, QWidget* parent);

    const Workbench& bench_;
    std::array<PaneView*, kPaneCount> views_;
    std::array<CoefficientView, 3> chosen_{};
    std::array<std::optional<Pane>, 3> drawn_;
};

}  // namespace wavebench
