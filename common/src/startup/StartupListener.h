#pragma once

#include <functional>
#include <map>
#include <string>

class TiXmlDocument;

namespace Startup {

/// Query parameters by name, not encoded.
using Params = std::map<std::string, std::string>;

/// Takes part in the start-up exchange; see StartupController. Called on the main thread.
class StartupListener {
public:
    using ParamsCallback = std::function<void(const Params&)>;

    virtual ~StartupListener() = default;

    /// Must call `done` exactly once, now or later, unless it is cancelled first.
    virtual void collectStartupParams(const ParamsCallback& done) { done({}); }
    virtual void cancelCollectStartupParams() {}

    /// The reply has a "startup" root. A first run has two replies before it is ready.
    virtual void parseStartup(const TiXmlDocument& /*reply*/) {}
    virtual void onStartupReady() {}
};

} // namespace Startup
