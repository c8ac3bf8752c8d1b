#pragma once

#include "common/src/util/Logger.h"

namespace GeoSearch {

/// Logs why a reply cannot be read and gives false, so that a parser can `return refuse(...)`.
template <class... Args>
bool refuse(const char* format, Args... args)
{
    if constexpr (sizeof...(args) == 0)
        Logger::log(Logger::LEVEL_ERROR, "%s", format);
    else
        Logger::log(Logger::LEVEL_ERROR, format, args...);
    return false;
}

} // namespace GeoSearch
