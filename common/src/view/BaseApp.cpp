#include "common/src/view/BaseApp.h"

#include "common/src/render/ResourceManager.h"
#include "common/src/util/Logger.h"
#include "common/src/view/BaseView.h"
#include "common/src/view/Redraw.h"
#include "pal/core/Platform.h"

#include <cinttypes>

namespace {

BaseApp* currentApp = nullptr;

void logViewChange(const char* operation, const BaseView* view)
{
    Logger::log(Logger::LEVEL_INFO, "BaseApp::%s 0x%" PRIXPTR, operation, reinterpret_cast<std::uintptr_t>(view));
}

} // namespace

BaseApp* BaseApp::get()
{
    return currentApp;
}

BaseApp::BaseApp()
{
    currentApp = this;
}

BaseApp::~BaseApp()
{
    views_.clear();
    currentApp = nullptr;
}

template <class Action>
void BaseApp::withCurrentView(Action action) const
{
    if (views_.empty())
        return;
    // The action may hide the view.
    const vboost::shared_ptr<BaseView> view = views_.back();
    action(*view);
}

void BaseApp::handleRedraw()
{
    if (currentApp)
        currentApp->withCurrentView([](BaseView& view) { view.handleRedraw(); });
}

bool BaseApp::init()
{
    for (const int type : {KD_EVENT_INPUT, KD_EVENT_INPUT_POINTER, KD_EVENT_GESTURE_VRL}) {
        subscriptions_.emplace_back(type, nullptr, [this](const KDEvent& event) {
            withCurrentView([&](BaseView& view) { inputRouter_.route(event, view); });
        });
    }
    for (const int type :
         {KD_EVENT_MEMORY_WARNING_VRL, KD_EVENT_ORIENTATION, KD_EVENT_VIEW_PAUSED_VRL, KD_EVENT_VIEW_RESUMED_VRL}) {
        subscriptions_.emplace_back(type, nullptr, [this](const KDEvent& event) {
            withCurrentView([&](BaseView& view) { view.handleEvent(event); });
        });
    }
    subscriptions_.emplace_back(KD_EVENT_CONTEXT_LOST_VRL, nullptr, [this](const KDEvent& event) {
        forgetCoveredDeviceObjects();
        withCurrentView([&](BaseView& view) { view.handleEvent(event); });
    });
    subscriptions_.emplace_back(KD_EVENT_FS_WILL_BE_UNMOUNTED_VRL, nullptr,
                                [this](const KDEvent&) { mountDispatcher_.onFileSystemUmountEvent(); });
    subscriptions_.emplace_back(KD_EVENT_FS_MOUNTED_VRL, nullptr,
                                [this](const KDEvent&) { mountDispatcher_.onFileSystemMountEvent(); });

    redrawManager_ = std::make_unique<Redraw::RedrawManager>(
        [this] { withCurrentView([](BaseView& view) { view.handleUpdate(); }); });
    return true;
}

void BaseApp::forgetCoveredDeviceObjects() const
{
    // Every view draws in the one context, so its loss takes the covered views' objects too. Their names are given
    // out again in the new context: released later, they would free the top view's objects.
    for (const auto& view : views_) {
        Render::ResourceManager* resources = view->getResourceManager();
        if (view.get() != getCurrentView() && resources)
            resources->invalidate();
    }
}

void BaseApp::shutdown()
{
    redrawManager_.reset();
    subscriptions_.clear();
}

void BaseApp::showView(const vboost::shared_ptr<BaseView>& view)
{
    logViewChange("showView", view.get());
    withCurrentView([this](BaseView& covered) { inputRouter_.endTouch(covered); });
    views_.push_back(view);
    if (!view->init()) {
        Logger::log(Logger::LEVEL_ERROR, "Could not init view");
        kdExit(-1);
    }
}

void BaseApp::hideView(const vboost::shared_ptr<BaseView>& view)
{
    logViewChange("hideView", view.get());
    if (view.get() == getCurrentView())
        inputRouter_.endTouch(*view);
    view->shutdown();
    std::erase(views_, view);
}
