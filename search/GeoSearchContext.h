#pragma once

#include "common/src/math/Vertex.h"

#include <string>

namespace IO {
class InputStream;
}

namespace GeoSearch {

/// The kind of a search. The numbers come from Java; one that is not listed is sent like GSM_ADDRESSES.
enum GeoSearchMode : int {
    GSM_NONE = 0,
    GSM_ORGANIZATIONS = 2,
    GSM_ADDRESSES = 4,
    GSM_QUERY = 6,
    GSM_STREET_BUILDINGS = 10,
    GSM_OBJECT_BY_OID = 11,
};

/// What the user was looking at when they searched, in world coordinates.
struct GeoSearchContext {
    Vertex2i point;
    Vertex2i topLeft;
    Vertex2i bottomRight;
    unsigned zoom = 0;
    bool hasAppleParams = false;
    std::string appleLang;
    std::string appleCtx;

    /// Java's record, in degrees. What it leaves out stays as it is.
    void readFromStream(IO::InputStream& in);
};

} // namespace GeoSearch
