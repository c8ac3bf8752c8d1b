#pragma once

#include "common/src/math/Matrix.h"

namespace StreetView {

/// The viewer's eye, which stays at the centre of the sphere and only turns. In its space x points north, y up and z
/// east. Angles are radians: with both 0 it looks east, a positive yaw turns it left and a positive pitch down.
class Camera {
public:
    static constexpr float CAMERA_ZNEAR = 1;
    static constexpr float CAMERA_ZFAR = 10000;
    /// Vertical, and the same at every scale.
    static constexpr float FIELD_OF_VIEW = 0.87266463F;

    struct Ray {
        Vertex3f origin;
        Vertex3f direction;
    };

    /// Limits the pitch so that the view stays inside the picture.
    void setMatrices(float pitch, float yaw);
    void rotateX(float angle) { setMatrices(pitch_ + angle, yaw_); }
    void rotateY(float angle) { setMatrices(pitch_, yaw_ + angle); }
    void setSize(int width, int height);

    /// Gives the picture's vertical extent, and the scale at which it is shown.
    void setSpan(float verticalSpan, float verticalCentre, float scale);

    /// Through a pixel, counted from the top-left corner.
    [[nodiscard]] Ray getScreenRay(const Vertex2f& pixel) const;

    /// Pixels from the centre of the screen, y downward: the space of everything that is drawn flat.
    [[nodiscard]] Vertex2f project(const Vertex3f& point) const;
    [[nodiscard]] Vertex2f fromCentre(const Vertex2f& pixel) const { return pixel - size_ / 2; }

    [[nodiscard]] float getWidth() const { return size_.x; }
    [[nodiscard]] float getHeight() const { return size_.y; }
    [[nodiscard]] float getPitch() const { return pitch_; }
    [[nodiscard]] float getYaw() const { return yaw_; }

    /// The least scale at which the picture still fills the screen's height.
    [[nodiscard]] float getMinimumScale() const { return minimumScale_; }

    /// The unit vector of the viewing direction.
    [[nodiscard]] const Vertex3f& getTarget() const { return target_; }
    [[nodiscard]] const Matrix& getViewProjection() const { return viewProjection_; }

private:
    Vertex2f size_;
    float pitchMargin_ = 0;
    float minimumScale_ = 0;
    float verticalSpan_ = FIELD_OF_VIEW;
    float verticalCentre_ = 0;
    float pitch_ = 0;
    float yaw_ = 0;
    Vertex3f target_;
    Matrix view_;
    Matrix projection_;
    Matrix viewProjection_;
};

/// The camera together with the zoom, which moves the eye forward by `scale` of the sphere's radius.
struct Viewpoint {
    const Camera& camera;
    float scale = 0;

    /// A point of the unit sphere as seen from the moved eye.
    [[nodiscard]] Vertex3f relative(const Vertex3f& point) const { return point - camera.getTarget() * scale; }
};

/// The unit vector towards a bearing, clockwise from north, and an elevation.
Vertex3f directionOf(float bearing, float elevation);

/// The rotation that turns east into the viewing direction of a camera with these angles.
Matrix rotationOf(float pitch, float yaw);

} // namespace StreetView
