/*
 * Makes each controller through the installed factory, or makes the plain base while none is set.
 */
#include "common/src/map/overlay/NativeOverlayController.h"

#include <utility>

namespace Overlay {

namespace {

NativeOverlayController::Factory& currentFactory()
{
    // Built on first use, so static initializers elsewhere can already call `setFactory`.
    static NativeOverlayController::Factory factory;
    return factory;
}

} // namespace

void NativeOverlayController::setFactory(Factory factory)
{
    currentFactory() = std::move(factory);
}

NativeOverlayController::SharedPtr NativeOverlayController::create()
{
    return currentFactory() ? currentFactory()() : vboost::make_shared<NativeOverlayController>();
}

} // namespace Overlay
