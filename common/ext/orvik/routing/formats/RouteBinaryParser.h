#pragma once

#include "common/ext/orvik/routing/model/Route.h"
#include "common/src/io/Bytes.h"

namespace Orvik::Routing {

/// Reads the compact block of one route (docs/formats/routes.md), a format that no request asks for. Any thread.
class RouteBinaryParser {
public:
    /// Empty for a block that is foreign, ends early or has no segment.
    static Route::SharedPtr parse(IO::ByteSpan block);
};

} // namespace Orvik::Routing
