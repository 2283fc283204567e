#pragma once

// What the window benchmarks wait for after a click: every pane the click showed again
// painted, so a figure taken then includes the repaint, as on screen.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <set>
#include <vector>

#include "workbench/pane_view.h"

namespace wavebench::bench {

// The panes of a window, and which of them have been painted since the last expect().
class PaneRepaints : public QObject {
  public:
    explicit PaneRepaints(QWidget& window) {
        for (PaneView* pane : window.findChildren<PaneView*>()) {
            panes_.push_back(pane);
            pane->installEventFilter(this);
            connect(pane, &PaneView::paneShown, this, [this, pane] { shown_.insert(pane); });
        }
    }

    const std::vector<PaneView*>& panes() const { return panes_; }

    // Forgets the panes shown and painted so far; a step follows.
    void expect() {
        shown_.clear();
        painted_.clear();
    }
    // Whether the step since expect() gave the pane something to show again.
    bool shownAgain(std::size_t i) const { return shown_.count(panes_[i]) != 0; }
    bool painted(std::size_t i) const { return painted_.count(panes_[i]) != 0; }

    // Runs the event loop until every pane shown again since expect() has been painted
    // and the repaint has returned to the event loop. A repaint is asked for through the
    // platform (on the offscreen one after a few milliseconds), so one pass of the loop
    // right after a click is not enough.
    void waitForShownPanes() {
        const auto allPainted = [&] {
            for (std::size_t i = 0; i < panes_.size(); ++i) {
                if (shownAgain(i) && !painted(i)) return false;
            }
            return true;
        };
        while (!allPainted()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_.insert(watched);
        return false;
    }

  private:
    std::vector<PaneView*> panes_;
    std::set<const QObject*> shown_;
    std::set<const QObject*> painted_;
};

}  // namespace wavebench::bench
