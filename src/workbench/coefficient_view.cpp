/*
 * Keeps one chosen view per channel and turns it into what the coefficient panes draw. A menu
 * entry goes through setView or setAllViews, which record the choice and hand each affected pane
 * the result of shown(); viewChosen follows. shown() starts from the workbench's current panes on
 * each call, so a choice outlives the contents it was made on. Drawings made here are stored per
 * channel in drawn_, while other panes are handed out straight from the workbench.
 */
#include "workbench/coefficient_view.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include "frontend/layout/pane_reading.h"
#include "frontend/layout/view_captions.h"
#include "workbench/pane_view.h"

namespace wavebench {

namespace {

constexpr std::array<CoefficientView, 3> kViewMenu = {
    CoefficientView::Words, CoefficientView::Magnitude, CoefficientView::KeptDropped};

}  // namespace

QString viewCaption(CoefficientView view) {
    const std::string caption(kCoefficientViewCaptions[static_cast<std::size_t>(view)]);
    // The captions are the layer's (the page shows them too); their English is in the
    // window's translations (layout_captions.cpp).
    return QCoreApplication::translate("CoefficientViews", caption.c_str());
}

CoefficientViews::CoefficientViews(const WindowWorkbench& bench,
                                   const std::array<PaneView*, kPaneCount>& views, QObject* parent)
    : QObject(parent), bench_(bench), views_(views) {}

void CoefficientViews::setView(Channel channel, CoefficientView view) {
    chosen_[static_cast<std::size_t>(channel)] = view;
    const PaneId id = coefficientPane(channel);
    views_[static_cast<std::size_t>(id)]->showPane(shown(id));
}

void CoefficientViews::setAllViews(CoefficientView view) {
    for (Channel channel : kChannels) setView(channel, view);
}

std::optional<CoefficientView> CoefficientViews::commonView() const {
    for (CoefficientView view : chosen_) {
        // Choices of Words, Magnitude, Words differ at the second entry and give nullopt.
        if (view != chosen_[0]) return std::nullopt;
    }
    return chosen_[0];
}

// The reference points either into the workbench or into drawn_, where the next drawing for the
// same channel overwrites it.
const Pane& CoefficientViews::shown(PaneId id) {
    const Pane& pane = bench_.get().panes[id];
    for (Channel channel : kChannels) {
        if (coefficientPane(channel) != id) continue;
        const auto c = static_cast<std::size_t>(channel);
        if (chosen_[c] == CoefficientView::Words) return pane;
        const auto drawing = chosen_[c] == CoefficientView::Magnitude
                                 ? CoefficientDrawing::Magnitude
                                 : CoefficientDrawing::KeptDropped;
        auto drawn = drawnCoefficients(bench_.get(), id, drawing);
        // Without a drawing the workbench's own pane is shown, but chosen_ keeps the choice, so a
        // later call tries again.
        if (!drawn) return pane;
        drawn_[c].emplace(std::move(*drawn));
        return *drawn_[c];
    }
    return pane;
}

void CoefficientViews::addViewActions(QMenu* menu, Channel channel) {
    auto* group = new QActionGroup(menu);
    for (CoefficientView entry : kViewMenu) {
        QAction* action = menu->addAction(viewCaption(entry));
        action->setCheckable(true);
        action->setChecked(view(channel) == entry);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, channel, entry] {
            setView(channel, entry);
            // Emitted after setView, so a receiver already reads the new choice from view().
            emit viewChosen(false);
        });
    }
}

void CoefficientViews::addAllViewsMenu(QMenu* menu) {
    QMenu* all = menu->addMenu(tr("Все панели коэффициентов"));
    all->setObjectName(QStringLiteral("AllViewsMenu"));
    auto* group = new QActionGroup(all);
    const std::optional<CoefficientView> common = commonView();
    int key = Qt::Key_1;
    for (CoefficientView entry : kViewMenu) {
        QAction* action = all->addAction(viewCaption(entry));
        action->setCheckable(true);
        // While the panes differ, common is empty and equals no entry, so nothing is checked.
        action->setChecked(common == entry);
        // The keys follow the order of kViewMenu: Ctrl+1 for Words, Ctrl+2 for Magnitude, Ctrl+3
        // for KeptDropped.
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(key++)));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, entry] {
            setAllViews(entry);
            emit viewChosen(true);
        });
    }
}

}  // namespace wavebench
