/*
 * Hands the input to the review list and single review requests as their reply, then reads it as a
 * review record from Java and serializes that to XML.
 */
#include "common/src/io/Collections.h"
#include "common/src/io/MemoryStreams.h"
#include "fuzz/Fuzz.h"
#include "search/reviews/ReviewRequests.h"

#include <tinyxml.h>

int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const IO::Bytes bytes(data, data + size);
    GeoSearch::ListReviewsRequest("oid", 1, 1, "", {}).onBytesReceived(bytes);
    GeoSearch::GetReviewRequest("oid", "", {}).onBytesReceived(bytes);

    IO::ByteArrayInputStream fromJava(bytes);
    TiXmlDocument upload;
    IO::readRecord<GeoSearch::Review>(fromJava).serializeToTag(&upload);
    return 0;
}
