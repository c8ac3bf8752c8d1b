#include "search/GeoSearchContext.h"

#include "common/src/io/InputStream.h"
#include "common/src/math/CoordConversion.h"

namespace GeoSearch {

void GeoSearchContext::readFromStream(IO::InputStream& in)
{
    const auto readPoint = [&] { return CoordConversion::toXY(LatLon{in.readFloat(), in.readFloat()}); };
    if (in.readBool())
        point = readPoint();
    if (in.readBool()) {
        topLeft = readPoint();
        bottomRight = readPoint();
        zoom = static_cast<unsigned>(in.readInt());
    }
}

} // namespace GeoSearch
