#pragma once

#include "common/src/startup/StartupListener.h"
#include "pal/core/PauseResumeHandler.h"

namespace Startup {

/// A background feature that runs only while both the start-up reply and the user have switched it on.
/// Owned by a shared pointer; main thread only.
class StartupFeature : public StartupListener,
                       public Lifecycle::PauseResumeListener,
                       public vboost::enable_shared_from_this<StartupFeature> {
public:
    /// Register with, and unregister from, the start-up controller and the pause/resume hub.
    virtual void init();
    virtual void shutdown();

    void enableByUser(bool enabled);

    void parseStartup(const TiXmlDocument& reply) override { doParseStartup(reply); }
    void onStartupReady() override;

    bool onPaused() override = 0;
    bool onResumed() override = 0;

protected:
    /// Takes effect at the next onStartupReady. Stopping a running feature is up to the derived class.
    void enableFromStartup(bool enabled) { enabledFromStartup_ = enabled; }

    /// Reads the feature's element, and calls enableFromStartup.
    virtual void doParseStartup(const TiXmlDocument& reply) = 0;
    virtual void doOnStartupReadyAndEnabled() = 0;
    virtual void doOnStopByUser() = 0;

private:
    bool enabledByUser_ = false;
    bool enabledFromStartup_ = false;
};

} // namespace Startup
