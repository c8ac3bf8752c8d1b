/*
 * Creates the hub for pause and resume events with the platform's start hooks, receives the events
 * through a static callback, and passes them to the weakly held listeners. Subscriptions made
 * while the hub exists reach it through `instance`.
 */
#include "pal/core/PauseResumeHandler.h"

#include "pal/core/Event.h"
#include "pal/core/Platform.h"

namespace Lifecycle {

namespace {

constexpr int EVENT_TYPES[] = {KD_EVENT_PAUSE, KD_EVENT_RESUME, KD_EVENT_VIEW_PAUSED_VRL, KD_EVENT_VIEW_RESUMED_VRL};

PauseResumeHandler* instance = nullptr;

// The variable exists only so that the hooks are registered during static initialisation. The
// services level starts first and stops last, so the hub outlives the hooks of the other levels.
// `instance` is cleared before the delete, so nobody can reach a hub that is being destroyed.
[[maybe_unused]] const bool registered = kdAddPalCallbacksVRL(
    [] { instance = new PauseResumeHandler; }, [] { delete std::exchange(instance, nullptr); }, KD_HOOK_SERVICES_VRL);

} // namespace

PauseResumeHandler* PauseResumeHandler::getInstance()
{
    return instance;
}

PauseResumeHandler::PauseResumeHandler()
{
    for (const int type : EVENT_TYPES)
        kdInstallCallback(eventCallbackWrapper, type, nullptr);
}

PauseResumeHandler::~PauseResumeHandler()
{
    for (const int type : EVENT_TYPES)
        kdInstallCallback(nullptr, type, nullptr);
}

void PauseResumeHandler::eventCallbackWrapper(const KDEvent* event)
{
    if (instance)
        instance->eventCallback(event);
}

void PauseResumeHandler::eventCallback(const KDEvent* event)
{
    switch (event->type) {
    case KD_EVENT_PAUSE:
        // Changed before the listeners are told, so one that asks `isAppPaused` gets the new
        // state. The view events leave it alone.
        isAppPaused_ = true;
        listeners_.notify(&PauseResumeListener::onPaused);
        break;
    case KD_EVENT_RESUME:
        isAppPaused_ = false;
        listeners_.notify(&PauseResumeListener::onResumed);
        break;
    case KD_EVENT_VIEW_PAUSED_VRL:
        listeners_.notify(&PauseResumeListener::onViewPaused);
        break;
    case KD_EVENT_VIEW_RESUMED_VRL:
        listeners_.notify(&PauseResumeListener::onViewResumed);
        break;
    default:
        break;
    }
}

PauseResumeSubscription::PauseResumeSubscription(PauseResumeListener* listener)
    : wrapper_(vboost::make_shared<PauseResumeListenerWrapper>(listener))
{
    // The hub holds the wrapper weakly, so destroying the subscription ends the registration
    // without a call to remove it. Without a hub the listener is not registered, and not later
    // either.
    if (instance)
        instance->addListener(wrapper_);
}

bool isAppPaused()
{
    return !instance || instance->getIsAppPaused();
}

} // namespace Lifecycle
