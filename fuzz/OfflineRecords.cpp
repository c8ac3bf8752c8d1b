#include "fuzz/Fuzz.h"
#include "offline/InstalledMapListUtils.h"
#include "offline/MapListRequest.h"
#include "offline/StoredState.h"

// The four forms in which a description of maps comes from outside: two in XML and two in the record encoding.
int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace CacheDownload;
    const IO::ByteSpan bytes(data, size);
    MapListRequest::parse(bytes);
    Hierarchy::Map::parse(bytes);
    ManagerState::parse(bytes);
    InstalledMapListUtils::parseRecord(bytes);
    return 0;
}
