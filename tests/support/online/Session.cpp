/*
 * Prepares the resource file system, settings and start-up singletons for a test, then drives the
 * host until the start-up data has loaded. Construction only sets things up; `connect` runs the
 * exchange.
 */
#include "tests/support/online/Session.h"

#include "common/src/io/FileManager.h"
#include "common/src/network/StartupData.h"
#include "common/src/startup/OrvikStartupData.h"
#include "common/src/startup/OrvikStartupListener.h"
#include "common/src/startup/StartupController.h"

namespace Testing {

using namespace Startup;

Session::Session(const Service& service)
{
    IO::FileManager::initResourceFileSystem();
    settings.load();
    // Set after loading, so that the loaded settings cannot replace the test's host, and before
    // the preset that receives these settings.
    settings.startupHost.set(service.startupHost());
    OrvikStartupData::presetStartupData(settings, true);
    // The callback captures `this`, so the session must stay at its address while the listener can
    // be called.
    layerListener_ = vboost::make_shared<OrvikStartupListener>(*OrvikStartupData::getInstance(), settings,
                                                               [this] { ++redrawRequests; });
    StartupController::getInstance()->addListener(layerListener_);
}

Session::~Session()
{
    IO::FileManager::shutdownResourceFileSystem();
}

void Session::connect(Host& host)
{
    host.resume();
    if (!host.runUntil([] { return StartupData::getInstance()->isLoaded(); }))
        throw std::runtime_error("the start-up exchange did not complete");
}

} // namespace Testing
