#pragma once

#include "common/src/settings/Settings.h"
#include "tests/support/Host.h"
#include "tests/support/Service.h"

namespace Startup {
class OrvikStartupListener;
}

namespace Testing {

/// Stands in for the application where a test runs features without it: owns the settings, and sets up the start-up
/// exchange against a service.
class Session {
public:
    /// Sends nothing while the host is paused.
    explicit Session(const Service& service);
    ~Session();

    /// Resumes the host and runs it until the hosts, the uuid and the layers are there. Throws if they never are.
    void connect(Host& host);

    Settings settings;
    int redrawRequests = 0;

private:
    vboost::shared_ptr<Startup::OrvikStartupListener> layerListener_;
};

} // namespace Testing
