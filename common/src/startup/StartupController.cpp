#include "common/src/startup/StartupController.h"

#include "common/src/network/NetworkManager.h"
#include "common/src/startup/BuiltInListeners.h"
#include "common/src/startup/StartupRequest.h"

#include <utility>

namespace Startup {

StartupController::StartupController()
    : builtInListeners_{vboost::make_shared<DefaultStartupListener>(*StartupData::getInstance()),
                        vboost::make_shared<TelephonyStartupListener>(), vboost::make_shared<WifiStartupListener>()}
{
    // Made here so that it belongs to the main thread, whichever thread is the first to submit a task.
    Network::NetworkManager::getInstance();

    for (const auto& listener : builtInListeners_)
        addListener(listener);
    if (!Lifecycle::isAppPaused())
        fetchStartup();
}

StartupController::~StartupController()
{
    cancelCollection();
}

void StartupController::fetchStartup()
{
    requestHolder_.cancel();
    cancelCollection();

    listeners_.forEach([&](const auto&) { ++pendingCollectors_; });
    listeners_.notify(
        &StartupListener::collectStartupParams,
        StartupListener::ParamsCallback([this](const Params& params) { onStartupParamsCollected(params); }));
}

void StartupController::updateClientStartupParams(Params params)
{
    const std::lock_guard lock(clientParamsMutex_);
    clientParams_ = std::move(params);
}

bool StartupController::onResumed()
{
    fetchStartup();
    return true;
}

void StartupController::cancelCollection()
{
    pendingCollectors_ = 0;
    collectedParams_.clear();
    listeners_.notify(&StartupListener::cancelCollectStartupParams);
}

void StartupController::onStartupParamsCollected(const Params& params)
{
    for (const auto& [name, value] : params)
        collectedParams_[name] = value;
    if (--pendingCollectors_ == 0)
        sendRequest();
}

void StartupController::sendRequest()
{
    Params params;
    {
        const std::lock_guard lock(clientParamsMutex_);
        params = clientParams_;
    }
    params.merge(collectedParams_);
    sentWithoutUuid_ = StartupData::getInstance()->getUuid().empty();
    requestHolder_.submitInfRetries(vboost::make_shared<StartupRequest>(
        std::move(params), [this](const TiXmlDocument& reply) { onStartupReady(reply); }));
}

void StartupController::onStartupReady(const TiXmlDocument& reply)
{
    requestHolder_.onFinished();
    listeners_.notify(&StartupListener::parseStartup, reply);
    if (sentWithoutUuid_)
        fetchStartup();
    else
        listeners_.notify(&StartupListener::onStartupReady);
}

} // namespace Startup
