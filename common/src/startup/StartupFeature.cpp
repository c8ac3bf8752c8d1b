#include "common/src/startup/StartupFeature.h"

#include "common/src/startup/StartupController.h"

#include <utility>

namespace Startup {

void StartupFeature::init()
{
    const auto self = shared_from_this();
    StartupController::getInstance()->addListener(self);
    if (auto* hub = Lifecycle::PauseResumeHandler::getInstance())
        hub->addListener(self);
}

void StartupFeature::shutdown()
{
    if (auto* hub = Lifecycle::PauseResumeHandler::getInstance())
        hub->removeListener(this);
    if (auto* controller = StartupController::existingInstance())
        controller->removeListener(this);
}

void StartupFeature::enableByUser(bool enabled)
{
    if (std::exchange(enabledByUser_, enabled) == enabled)
        return;
    if (enabled)
        onStartupReady();
    else
        doOnStopByUser();
}

void StartupFeature::onStartupReady()
{
    if (enabledByUser_ && enabledFromStartup_)
        doOnStartupReadyAndEnabled();
}

} // namespace Startup
