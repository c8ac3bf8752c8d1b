/*
 * Guards each hook with a flag set before the call, so a repeated or nested call does nothing;
 * clear re-arms cache.
 */
#include "common/src/render/Resource.h"

#include <utility>

namespace Render {

void Resource::load()
{
    if (!std::exchange(loaded_, true))
        doLoad();
}

void Resource::cache(API::GraphicsDevice& device)
{
    if (!std::exchange(cached_, true))
        doCache(device);
}

void Resource::clear(API::GraphicsDevice& device)
{
    if (std::exchange(cached_, false))
        doClear(device);
}

} // namespace Render
