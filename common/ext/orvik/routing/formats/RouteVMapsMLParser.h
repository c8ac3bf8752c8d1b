#pragma once

#include "common/ext/orvik/routing/model/Route.h"
#include "common/src/io/Bytes.h"

namespace Orvik::Routing {

/// Reads the router's reply for public transport (docs/formats/routes.md). Any thread.
class RouteVMapsMLParser {
public:
    /// Nothing for text that is not valid markup. Objects that do not fit their place in the tree are skipped.
    static std::optional<Routes> parse(IO::ByteSpan text);
};

} // namespace Orvik::Routing
