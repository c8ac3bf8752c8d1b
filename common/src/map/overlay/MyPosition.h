#pragma once

#include "common/src/location/LocationListener.h"
#include "common/src/map/CameraListener.h"
#include "common/src/math/Vertex.h"
#include "common/src/render/Image.h"
#include "common/src/render/ResourceDesc.h"

/// The user's position as a scene object: the last fix, and the picture that shows the direction. Every change asks
/// for a frame. Main thread only.
class MyPosition final : public Location::LocationListener, public Render::ResourceDesc, public Maps::CameraListener {
public:
    MyPosition();

    void onLocationChanged(Location::LocationManager* manager, const Location::Location& location) override;
    void onCameraRotateModeChanged(Maps::CameraRotationState mode) override;

    /// An RGBA picture, and the size in pixels at which it is shown. Once one has been drawn, a later one shows only
    /// after the graphics context has been rebuilt.
    void setDirectionImage(Image::SharedPtr image, const Vertex2i& size);

    [[nodiscard]] const Location::Location& getLocation() const { return location_; }
    [[nodiscard]] Maps::CameraRotationState getRotateMode() const { return rotateMode_; }
    [[nodiscard]] const Image::SharedPtr& getDirectionImage() const { return directionImage_; }
    [[nodiscard]] const Vertex2i& getDirectionImageSize() const { return directionImageSize_; }

private:
    Location::Location location_;
    Maps::CameraRotationState rotateMode_ = Maps::CameraRotationState::NONE;
    Image::SharedPtr directionImage_;
    Vertex2i directionImageSize_;
};
