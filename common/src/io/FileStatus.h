#pragma once

#include "pal/fs/File.h"

#include <optional>
#include <string>

namespace IO {

/// Nothing when the path does not exist or cannot be examined.
inline std::optional<KDStat> statOf(const std::string& path)
{
    KDStat status;
    return kdStat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

} // namespace IO
