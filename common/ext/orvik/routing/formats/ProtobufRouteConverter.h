#pragma once

#include "common/ext/orvik/routing/model/Route.h"
#include "common/src/io/Bytes.h"

namespace Orvik::Routing {

/// Reads the router's reply for vehicles (docs/formats/routes.md). Any thread.
class ProtobufRouteConverter {
public:
    /// All or nothing: one bad route empties the list, and the log says why.
    static Routes parseProtobuf(IO::ByteSpan bytes, bool includesTrafficInfo);
};

} // namespace Orvik::Routing
