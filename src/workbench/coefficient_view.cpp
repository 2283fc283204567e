#include "workbench/coefficient_view.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>

#include "frontend/pane_reading.h"
#include "frontend/view_captions.h"
#include "workbench/pane_view.h"

namespace wavebench {

namespace {

struct ViewEntry {
    CoefficientView view;
    std::string_view caption;
};
constexpr std::array<ViewEntry, 3> kViewMenu = {{
    {CoefficientView::Words, kCoefficientViewCaptions[0]},
    {CoefficientView::Magnitude, kCoefficientViewCaptions[1]},
    {CoefficientView::KeptDropped, kCoefficientViewCaptions[2]},
}};

}  // namespace

CoefficientViews::CoefficientViews(const Workbench& bench,
                                   const std::array<PaneView*, kPaneCount>& views, QObject* parent)
    : QObject(parent), bench_(bench), views_(views) {
    for (Channel channel : kChannels) {
        views_[static_cast<std::size_t>(coefficientPane(channel))]->installEventFilter(this);
    }
}

void CoefficientViews::setView(Channel channel, CoefficientView view) {
    chosen_[static_cast<std::size_t>(channel)] = view;
    const PaneId id = coefficientPane(channel);
    views_[static_cast<std::size_t>(id)]->showPane(shown(id));
}

const Pane& CoefficientViews::shown(PaneId id) {
    const Pane& pane = bench_.panes[id];
    for (Channel channel : kChannels) {
        if (coefficientPane(channel) != id) continue;
        const auto c = static_cast<std::size_t>(channel);
        if (chosen_[c] == CoefficientView::Words) return pane;
        const auto drawing = chosen_[c] == CoefficientView::Magnitude
                                 ? CoefficientDrawing::Magnitude
                                 : CoefficientDrawing::KeptDropped;
        auto drawn = drawnCoefficients(bench_, id, drawing);
        if (!drawn) return pane;
        drawn_[c].emplace(std::move(*drawn));
        return *drawn_[c];
    }
    return pane;
}

QMenu* CoefficientViews::makeMenu(Channel channel, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("CoefficientViewMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QActionGroup(menu);
    for (const ViewEntry& entry : kViewMenu) {
        QAction* action = menu->addAction(
            QString::fromUtf8(entry.caption.data(), static_cast<qsizetype>(entry.caption.size())));
        action->setCheckable(true);
        action->setChecked(view(channel) == entry.view);
        group->addAction(action);
        const CoefficientView chosen = entry.view;
        connect(action, &QAction::triggered, this,
                [this, channel, chosen] { setView(channel, chosen); });
    }
    return menu;
}

bool CoefficientViews::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu) return false;
    for (Channel channel : kChannels) {
        PaneView* view = views_[static_cast<std::size_t>(coefficientPane(channel))];
        if (view != watched) continue;
        // popup, not exec: the event loop goes on, so nothing waits on the menu.
        makeMenu(channel, view)->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}

}  // namespace wavebench
