/*
 * Replaces each touch position by the average of its recent ones. A move with an unchanged finger
 * count goes to update; everything else goes to fill, which restarts the histories from the raw
 * points.
 */
#include "pal/input/GestureEventFilter.h"

#include <algorithm>

void GestureEventFilter::handle(GestureRecognizer::Phase phase, Points points)
{
    if (phase == GestureRecognizer::Phase::MOVED && points.size() == filtered_.size())
        update(points);
    else
        fill(points);
}

void GestureEventFilter::fill(Points points)
{
    filtered_.assign(points.begin(), points.end());
    histories_.resize(points.size());
    for (size_t finger = 0; finger < points.size(); ++finger)
        histories_[finger].assign(1, points[finger]);
}

void GestureEventFilter::update(Points points)
{
    unassigned_.assign(points.begin(), points.end());
    for (size_t finger = 0; finger < filtered_.size(); ++finger) {
        const Point last = filtered_[finger];
        // Compared with the smoothed place, not the last raw one. The counts are equal and each
        // point is taken once, so one is left for every finger.
        const auto nearest = std::min_element(unassigned_.begin(), unassigned_.end(), [last](Point a, Point b) {
            return (a - last).squaredLength() < (b - last).squaredLength();
        });

        HistoryItem& history = histories_[finger];
        if (history.size() == window_)
            history.erase(history.begin());
        history.push_back(*nearest);
        unassigned_.erase(nearest);
        filtered_[finger] = GestureRecognizerUtils::centroid(history);
    }
}
