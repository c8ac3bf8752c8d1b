#pragma once

#include <string>

namespace CacheDownload {

/// Brings directories from before there were two scales up to date: every directory beside the download base's parent
/// that has neither a "100" nor a "200" gets its contents moved into a "100". A file that cannot be moved stays.
void moveOldDirectoriesToScale(const std::string& downloadBaseDir);

} // namespace CacheDownload
