#pragma once

#include "pal/input/GestureRecognizer.h"

/// Reports how the distance between two fingers changes, once it has changed by a few per cent.
class PinchGestureRecognizer final : public GestureRecognizer {
public:
    [[nodiscard]] Type getType() const override { return Type::PINCH; }

    /// The distance now over the distance at the previous report.
    [[nodiscard]] float getScale() const { return scale_; }
    [[nodiscard]] Point getPoint() const { return focus_; }

private:
    void touchesBegan(Points points, int64_t timeNs) override;
    void touchesMoved(Points points, int64_t timeNs) override;
    void touchesEnded(Points points, int64_t timeNs) override;
    void touchesCancelled() override;

    float distance_ = 0;
    float scale_ = 1;
    Point focus_;
};

/// Reports how the line through two fingers turns, once it has turned by a few degrees.
class RotationGestureRecognizer final : public GestureRecognizer {
public:
    [[nodiscard]] Type getType() const override { return Type::ROTATION; }
    [[nodiscard]] Point getFocus() const { return focus_; }

    /// Radians since the previous report, clockwise on the screen.
    [[nodiscard]] float getDeltaAngle() const { return deltaAngle_; }

    /// Radians per second.
    [[nodiscard]] float getVelocity() const { return velocity_; }

    /// The signed angle from one vector to another.
    [[nodiscard]] static float calcAngle(Point from, Point to);

private:
    void touchesBegan(Points points, int64_t timeNs) override;
    void touchesMoved(Points points, int64_t timeNs) override;
    void touchesEnded(Points points, int64_t timeNs) override;
    void touchesCancelled() override;

    void turnTo(Point first, Point second, int64_t elapsedNs);

    Point first_;
    Point second_;
    int64_t lastTimeNs_ = 0;
    Point focus_;
    float deltaAngle_ = 0;
    float velocity_ = 0;
};

/// Reports two fingers that move up or down side by side.
class InclineGestureRecognizer final : public GestureRecognizer {
public:
    [[nodiscard]] Type getType() const override { return Type::INCLINE; }

    /// The fingers' mean movement downwards in the latest step.
    [[nodiscard]] float getDelta() const { return delta_; }

private:
    struct Pair {
        Point left;
        Point right;
    };

    void touchesBegan(Points points, int64_t timeNs) override;
    void touchesMoved(Points points, int64_t timeNs) override;
    void touchesEnded(Points points, int64_t timeNs) override;
    void touchesCancelled() override;

    [[nodiscard]] static bool isNearHorizontal(const Pair& fingers);
    [[nodiscard]] static bool isNearVertical(Point from, Point to);

    Pair start_;
    Pair current_;
    float delta_ = 0;
};
