/*
 * Holds the process-wide bitmap factory in an atomic pointer.
 */
#include "common/src/map/overlay/Context.h"

#include <atomic>

namespace Overlay {

namespace {

std::atomic<Context::Factory> installedFactory = nullptr;

} // namespace

Context::Factory Context::setFactory(Factory factory)
{
    return installedFactory.exchange(factory);
}

Context::SharedPtr Context::create(int width, int height)
{
    // Read once, so the pointer tested is also the one called, even if `setFactory` runs in
    // between.
    const Factory factory = installedFactory;
    return factory ? factory(width, height) : nullptr;
}

} // namespace Overlay
