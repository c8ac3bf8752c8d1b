#pragma once

#include "pal/input/GestureRecognizer.h"

#include <vector>

/// Smooths moving fingers: each is reported at the mean of its last few positions. Fingers are told apart by where
/// they are, because their order in the touch arrays may change from call to call.
class GestureEventFilter {
public:
    using Point = GestureRecognizer::Point;
    using Points = GestureRecognizer::Points;

    explicit GestureEventFilter(size_t window) : window_(window) {}

    /// Anything but a move of the same number of fingers starts afresh.
    void handle(GestureRecognizer::Phase phase, Points points);

    [[nodiscard]] Points getFilteredPoints() const { return filtered_; }

private:
    /// A finger's recent positions, oldest first.
    using HistoryItem = std::vector<Point>;

    void fill(Points points);
    void update(Points points);

    const size_t window_;
    std::vector<Point> filtered_;
    std::vector<HistoryItem> histories_;
    std::vector<Point> unassigned_; ///< Kept between calls only for its memory.
};
