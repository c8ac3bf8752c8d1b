/*
 * Stores what the location and camera listeners and the picture setter are given, and asks for a
 * frame after each change; the resource that the factory makes reads these values back when it
 * paints.
 */
#include "common/src/map/overlay/MyPosition.h"

#include "common/src/map/overlay/MyPositionResource.h"
#include "common/src/view/Redraw.h"

#include <utility>

MyPosition::MyPosition() : ResourceDesc(vboost::make_shared<MyPositionFactory>()) {}

void MyPosition::onLocationChanged(Location::LocationManager* /*manager*/, const Location::Location& location)
{
    location_ = location;
    Redraw::RedrawManager::notifyRedraw();
}

void MyPosition::onCameraRotateModeChanged(Maps::CameraRotationState mode)
{
    rotateMode_ = mode;
    Redraw::RedrawManager::notifyRedraw();
}

void MyPosition::setDirectionImage(Image::SharedPtr image, const Vertex2i& size)
{
    directionImage_ = std::move(image);
    directionImageSize_ = size;
    Redraw::RedrawManager::notifyRedraw();
}
