#pragma once

#include "common/src/view/FileSystemMountEventDispatcher.h"
#include "common/src/view/InputRouter.h"
#include "pal/core/Event.h"

#include <list>
#include <memory>
#include <vector>

class BaseView;

namespace Redraw {
class RedrawManager;
}

/// The application's shell: a stack of views, of which the top one gets the input, the view events and the frames. A
/// lost context also makes the covered views forget their device objects.
/// There is at most one, from the platform's start to its stop. Main thread only.
class BaseApp {
public:
    /// Null outside the application's life.
    [[nodiscard]] static BaseApp* get();

    /// Draws the current view, if there is one. The platform's redraw handler.
    static void handleRedraw();

    BaseApp();
    virtual ~BaseApp();
    BaseApp(const BaseApp&) = delete;
    BaseApp& operator=(const BaseApp&) = delete;

    /// Starts taking the platform's events. That includes the two view events, which the pause/resume hub then loses.
    virtual bool init();
    virtual void shutdown();

    /// Null while the stack is empty.
    [[nodiscard]] BaseView* getCurrentView() const { return views_.empty() ? nullptr : views_.back().get(); }

    [[nodiscard]] FileSystemMountEventDispatcher* getFileSystemEventDispatcher() { return &mountDispatcher_; }

    /// The view is already the current one while it initialises. A view that fails to ends the process.
    void showView(const vboost::shared_ptr<BaseView>& view);
    void hideView(const vboost::shared_ptr<BaseView>& view);

private:
    template <class Action>
    void withCurrentView(Action action) const;

    /// After the context is lost. The top view hears of it itself.
    void forgetCoveredDeviceObjects() const;

    FileSystemMountEventDispatcher mountDispatcher_;
    std::vector<vboost::shared_ptr<BaseView>> views_;
    std::unique_ptr<Redraw::RedrawManager> redrawManager_;
    InputRouter inputRouter_;
    std::list<Pal::EventSubscription> subscriptions_;
};
