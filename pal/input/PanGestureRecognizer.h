#pragma once

#include "pal/input/GestureRecognizer.h"

#include <vector>

/// Follows the fingers' centroid once it has left the place where they went down, and reports a fling when they lift.
class PanGestureRecognizer final : public GestureRecognizer {
public:
    PanGestureRecognizer(bool oneFingerOnly, size_t historySize);

    [[nodiscard]] Type getType() const override { return Type::PAN; }

    /// The old place minus the new one, in whole pixels; the fraction is carried into the next step.
    [[nodiscard]] Point getDelta() const { return delta_; }

    /// Pixels per second, in the direction in which the fingers moved.
    [[nodiscard]] Point getVelocity() const { return velocity_; }

private:
    struct HistoryItem {
        Point velocity;
        int64_t timeNs;
    };

    void touchesBegan(Points points, int64_t timeNs) override;
    void touchesMoved(Points points, int64_t timeNs) override;
    void touchesEnded(Points points, int64_t timeNs) override;
    void touchesCancelled() override;

    [[nodiscard]] bool accepts(Points points) const { return !oneFingerOnly_ || points.size() == 1; }
    void anchorAt(Points points);
    void step(Point to, int64_t timeNs);
    void sampleVelocity(Point movement, int64_t timeNs);

    const bool oneFingerOnly_;
    const size_t historySize_;
    const float startThreshold2_;
    size_t fingerCount_ = 0;
    int64_t lastSampleTimeNs_ = 0;
    Point anchor_;
    Point delta_;
    Point velocity_;
    std::vector<HistoryItem> history_;
};
