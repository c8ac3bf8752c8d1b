/*
 * Hands view, start-up and camera events straight to the controller, except for the start-up
 * reply, which takes two steps. parseStartup() turns the XML into bytes and stores them, and
 * onStartupReady() sends what is stored, so parsing has to come first.
 */
#include "android/map/AndroidWayvexViewListener.h"

#include "android/map/AndroidController.h"
#include "common/src/io/XmlUtils.h"

#include <tinyxml.h>

void AndroidWayvexViewListener::onWayvexViewInited()
{
    controller_.onWayvexViewInited();
}

void AndroidWayvexViewListener::onWayvexViewShutdown()
{
    controller_.onWayvexViewShutdown();
}

void AndroidWayvexViewListener::parseStartup(const TiXmlDocument& reply)
{
    // The text is copied out here because the document is only lent for this call. Assigning
    // replaces an earlier reply, terminator included.
    startupReply_ = IO::toBytes(Util::XmlUtils::print(reply, Util::XmlUtils::Layout::COMPACT));
    // Java expects the terminator.
    startupReply_.push_back(0);
}

void AndroidWayvexViewListener::onStartupReady()
{
    controller_.onStartupReady(startupReply_);
}

void AndroidWayvexViewListener::onCameraAzimuthChanged(float degrees)
{
    controller_.onCameraAzimuthChanged(degrees);
}

void AndroidWayvexViewListener::onMapEvent(MapEvent event, int x, int y)
{
    controller_.onMapEvent(event, x, y);
}

void AndroidWayvexViewListener::onCameraCenterStateChanged(bool centered)
{
    controller_.onCameraCenterStateChanged(centered);
}

void AndroidWayvexViewListener::onCameraRotateModeChanged(Maps::CameraRotationState mode)
{
    controller_.onCameraRotateModeChanged(mode);
}
