#pragma once

#include "common/ext/orvik/routing/RouteInfo.h"

namespace Orvik::Routing {

/// The two files that carry a route set over a restart: the set, and an empty one that says it is there.
/// The operations block, so they belong on the worker.
class RouteFiles {
public:
    /// `directory` ends with its separator.
    explicit RouteFiles(const std::string& directory)
        : routePath_(directory + "route.vr")
        , flagPath_(directory + "route-flag.vr")
    {}

    /// A set without routes, like a failure, leaves the earlier files as they are.
    void store(const RouteInfo& info) const;

    /// Consumes the files. Empty when they are missing or damaged.
    [[nodiscard]] vboost::shared_ptr<RouteInfo> restore() const;

    void remove() const;

private:
    std::string routePath_;
    std::string flagPath_;
};

} // namespace Orvik::Routing
