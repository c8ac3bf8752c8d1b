#pragma once

#include "offline/Hierarchy.h"
#include "offline/JobFileUtils.h"
#include "offline/Workers.h"

namespace CacheDownload::CacheApplierJob {

/// Moves an extracted map into the tile cache, where its files replace those of the same names. Blocks.
///
/// Returns the map's description, with the moved files in its first data source: the top-level "mapinfo.xml", or where
/// that cannot be read the last one that a folder of the extraction holds. Without a usable description nothing is
/// moved. An application that was interrupted can be run again: the descriptions stay in the folder, and the names of
/// all the other files are written down before the first one leaves it.
std::optional<Hierarchy::Map> apply(const JobPaths& job, const std::string& cacheDir, const Cancelled& cancelled);

} // namespace CacheDownload::CacheApplierJob
