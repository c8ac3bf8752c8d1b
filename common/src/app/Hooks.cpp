#include "common/src/app/BuildInfo.h"
#include "common/src/app/WayvexApp.h"
#include "common/src/util/Logger.h"
#include "pal/core/Graphics.h"
#include "pal/core/Job.h"
#include "pal/core/Platform.h"

namespace {

// Not a smart pointer: a process that ends without stopping the platform must not tear the application down from
// whichever thread runs the static destructors.
WayvexApp* application = nullptr;

void startApplication()
{
    Logger::log(Logger::LEVEL_INFO, "kdInitVRL");
    application = new WayvexApp();
    if (!application->init()) {
        Logger::log(Logger::LEVEL_ERROR, "Could not init app");
        kdExit(-1);
    }
}

void stopApplication()
{
    kdStopAllJobsVRL();
    Logger::log(Logger::LEVEL_INFO, "kdShutdownVRL");
    application->shutdown();
    delete application;
    application = nullptr;
}

bool registerApplication()
{
    kdAddPalCallbacksVRL(startApplication, stopApplication, KD_HOOK_APPLICATION_VRL);
    kdGFXSetRedrawHandler(BaseApp::handleRedraw);
    kdSetStringVRL(KD_STRING_APP_ID_VRL, "vorlatmaps");
    kdSetStringVRL(KD_STRING_APP_VERSION_VRL, BuildInfo::VERSION);
    kdSetStringVRL(KD_STRING_BUILD_VRL, BuildInfo::BUILD);
    kdSetStringVRL(KD_STRING_COMMIT_VRL, BuildInfo::REVISION);
    kdSetStringVRL(KD_STRING_BUILD_DATE_VRL, BuildInfo::DATE);
    return true;
}

[[maybe_unused]] const bool registered = registerApplication();

} // namespace
