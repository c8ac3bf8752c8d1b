/*
 * Turns the flat integers that Java sends into a typed event and posts it. `postJavaEvent` pads
 * the values to eight, `fillData` picks the member of the event's data that belongs to the type,
 * and the helpers above it convert units and widths. Index 0 is the type throughout, so the data
 * starts at index 1.
 */
#include "pal/core/JavaEvent.h"

#include "pal/core/Event.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Pal {

namespace {

using Values = std::array<int, 8>;

// Coordinates keep only their low 16 bits: 40000 would arrive as -25536.
KDEventGestureVRL::Point pointOf(int x, int y)
{
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

KDEventGestureVRL gestureOf(const Values& values)
{
    KDEventGestureVRL gesture{.kind = static_cast<KDGestureKindVRL>(values[1])};
    switch (gesture.kind) {
    case KD_GESTURE_PINCH_VRL: {
        // The scale comes as a fraction, so 3 and 2 give 1.5. The casts make this a floating-point
        // division: a divisor of 0 gives infinity or NaN, which `fillData` turns away, where an
        // integer division would be undefined.
        const auto [dividend, divisor] = pointOf(values[2], values[3]);
        gesture.pinch = {.scale = static_cast<float>(dividend) / static_cast<float>(divisor),
                         .velocity = static_cast<std::int16_t>(values[4]),
                         .focus = pointOf(values[5], values[6])};
        break;
    }
    case KD_GESTURE_PAN_VRL:
        gesture.pan = pointOf(values[2], values[3]);
        break;
    case KD_GESTURE_FLING_VRL:
        gesture.fling = pointOf(values[2], values[3]);
        break;
    case KD_GESTURE_LONG_TAP_VRL:
    case KD_GESTURE_DOUBLE_TAP_VRL:
    case KD_GESTURE_TWO_FINGER_TAP_VRL:
        gesture.tap = pointOf(values[2], values[3]);
        break;
    default:
        break;
    }
    return gesture;
}

// Integers carry the fraction across: 52500000 becomes 52.5.
float fromMillionths(int value)
{
    return static_cast<float>(value) / 1'000'000;
}

float fromTenths(int value)
{
    // Every negative input becomes exactly -1, so -30 does not turn into -3; 125 becomes 12.5.
    return value < 0 ? -1 : static_cast<float>(value / 10.0);
}

KDGpsFixVRL fixOf(const Values& values)
{
    return {.latitude = fromMillionths(values[1]),
            .longitude = fromMillionths(values[2]),
            .speed = fromTenths(values[3]),
            .course = fromTenths(values[4]),
            .accuracy = fromTenths(values[5]),
            .extra = fromTenths(values[6]),
            .precision = values[7]};
}

/// False when the values make no sense.
bool fillData(KDEvent& event, const Values& values)
{
    switch (event.type) {
    case KD_EVENT_INPUT:
        event.data.input = {.index = values[1], .value = values[2]};
        return true;
    case KD_EVENT_INPUT_POINTER:
        event.data.inputpointer = {.index = values[1], .select = values[4], .x = values[2], .y = values[3]};
        return true;
    case KD_EVENT_GESTURE_VRL:
        event.data.gesture = gestureOf(values);
        return event.data.gesture.kind != KD_GESTURE_PINCH_VRL || std::isfinite(event.data.gesture.pinch.scale);
    case KD_EVENT_GPS_FIX_VRL:
        setPayload(event, std::make_unique<KDGpsFixVRL>(fixOf(values)));
        return true;
    case KD_EVENT_GPS_STATUS_VRL:
        event.data.value = values[1];
        return true;
    default:
        // A type without values of its own is still posted, with its data left as `createEvent`
        // made it.
        return true;
    }
}

bool isDeliveredAtOnce(int type)
{
    return type == KD_EVENT_PAUSE || type == KD_EVENT_RESUME || type == KD_EVENT_CONTEXT_LOST_VRL ||
           type == KD_EVENT_VIEW_PAUSED_VRL || type == KD_EVENT_VIEW_RESUMED_VRL;
}

} // namespace

void postJavaEvent(std::span<const int> values)
{
    if (values.empty())
        return;
    // Zero-filled and of fixed size, so the helpers can read any index up to 7 without a check;
    // values after the eighth are dropped.
    Values padded{};
    std::copy_n(values.begin(), std::min(values.size(), padded.size()), padded.begin());

    const int type = padded[0];
    KDEvent* event = createEvent(type);
    if (!fillData(*event, padded)) {
        // An event that is not posted has to be freed here.
        kdFreeEvent(event);
        return;
    }
    kdPostEvent(event);
    // Tests the local copy of the type, since the event is no longer ours to read once it has been
    // posted.
    if (isDeliveredAtOnce(type))
        palDeliverEvents();
}

} // namespace Pal
