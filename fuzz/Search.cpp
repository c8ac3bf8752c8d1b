/*
 * Reads the input in two independent ways: as an XML search reply, whose page is merged into an
 * empty result and written out, and as a stored map object, which is written back.
 */
#include "common/src/io/MemoryStreams.h"
#include "common/src/io/XmlUtils.h"
#include "fuzz/Fuzz.h"
#include "search/GeoSearchParser.h"
#include "search/SearchHostRequest.h"

#include <tinyxml.h>

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IO::ByteSpan bytes(data, size);
    IO::ByteArrayOutputStream out;

    TiXmlDocument document;
    GeoSearch::GeoSearchResult page;
    if (Util::XmlUtils::load(bytes, true, GeoSearch::SearchHostRequest::REPLY_CAP, document) &&
        GeoSearch::GeoSearchParser().parse(document, page, true, true)) {
        GeoSearch::GeoSearchResult result;
        result.merge(page);
        result.writeToStream(out);
    }

    IO::ByteArrayInputStream stored(bytes);
    // The version given is the first one that uses records.
    Orvik::MapObject(stored, Orvik::MapObject::LAST_VERSION_WITHOUT_RECORDS + 1).write(out);
    return 0;
}
