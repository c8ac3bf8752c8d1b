#pragma once

#include "offline/Hierarchy.h"
#include "offline/Workers.h"

namespace CacheDownload::CacheApplierJob {

/// Moves an extracted map into the tile cache, where its files replace those of the same names. Blocks.
///
/// Returns the map's description, with the moved files in its first data source. Without a usable description nothing
/// is moved. The description itself stays in the folder, so an application that was interrupted can be run again.
std::optional<Hierarchy::Map> apply(const std::string& extractFolder, const std::string& cacheDir,
                                    const Cancelled& cancelled);

} // namespace CacheDownload::CacheApplierJob
