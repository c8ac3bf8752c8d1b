/*
 * Admits sizes up to and including the cap, so `UNCAPPED` admits every size.
 */
#include "pal/core/SizeCap.h"

#include "pal/core/Log.h"

namespace Pal {

bool SizeCap::admits(std::size_t size) const
{
    if (size <= bytes)
        return true;
    kdLogFormatMessage("SizeCap::admits()[%s of %zu bytes or more is beyond its cap of %zu bytes]", kind, size, bytes);
    return false;
}

} // namespace Pal
