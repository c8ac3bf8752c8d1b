#pragma once

#include "pal/core/Types.h"

/// Each names the member of `KDEventData` or the payload that it carries, if any.
enum KDEventType : int {
    KD_EVENT_ANY = 0, ///< only for installing callbacks
    KD_EVENT_TIMER = 42,
    KD_EVENT_QUIT = 43,
    KD_EVENT_PAUSE = 45,
    KD_EVENT_RESUME = 46,
    KD_EVENT_ORIENTATION = 48,
    KD_EVENT_INPUT = 56,           ///< input
    KD_EVENT_INPUT_POINTER = 57,   ///< inputpointer
    KD_EVENT_GESTURE_VRL = 100,    ///< gesture
    KD_EVENT_GPS_FIX_VRL = 101,    ///< payload KDGpsFixVRL
    KD_EVENT_GPS_STATUS_VRL = 102, ///< value
    KD_EVENT_MEMORY_WARNING_VRL = 104,
    KD_EVENT_STOP_JOB_REQUIRED_VRL = 105,
    KD_EVENT_CONTEXT_LOST_VRL = 106,
    KD_EVENT_TELEPHONY_INFO_VRL = 107,          ///< payload KDTelephonyNetworkInfoVRL
    KD_EVENT_TELEPHONY_CHANGED_VRL = 108,       ///< payload KDTelephonyNetworkInfoVRL
    KD_EVENT_SIGNAL_STRENGTH_VRL = 109,         ///< signal
    KD_EVENT_SIGNAL_STRENGTH_CHANGED_VRL = 110, ///< signal
    KD_EVENT_WIFI_SCAN_VRL = 111,               ///< payload KDWifiScanResultVRL
    KD_EVENT_REACHABILITY_VRL = 112,
    KD_EVENT_FS_WILL_BE_UNMOUNTED_VRL = 114,
    KD_EVENT_FS_MOUNTED_VRL = 115,
    KD_EVENT_COMPASS_VRL = 116, ///< value, in degrees
    KD_EVENT_VIEW_PAUSED_VRL = 117,
    KD_EVENT_VIEW_RESUMED_VRL = 118,
    KD_EVENT_PROXIMITY_VRL = 119,     ///< near
    KD_EVENT_ACCELEROMETER_VRL = 120, ///< payload KDAccelerationVRL
    KD_EVENT_USER = 0x40000000,       ///< user, or a payload of the sender's choosing
};

struct KDEventInput {
    int index;
    int value;
};

enum KDInputPointerIndex : int {
    KD_INPUT_POINTER_X = 0x4001,
    KD_INPUT_POINTER_Y = 0x4002,
    KD_INPUT_POINTER_SELECT = 0x4003,
};

struct KDEventInputPointer {
    int index;
    int select;
    int x;
    int y;
};

enum KDGestureKindVRL : int {
    KD_GESTURE_PINCH_VRL = 1,
    KD_GESTURE_PAN_VRL = 2,
    KD_GESTURE_FLING_VRL = 3,
    KD_GESTURE_TAP_VRL = 4,
    KD_GESTURE_LONG_TAP_VRL = 5,
    KD_GESTURE_DOUBLE_TAP_VRL = 6,
    KD_GESTURE_TWO_FINGER_TAP_VRL = 7,
    KD_GESTURE_ROTATION_VRL = 8,
    KD_GESTURE_INCLINE_VRL = 9,
};

/// One step of a gesture. Lengths and positions are in surface pixels.
struct KDEventGestureVRL {
    struct Point {
        std::int16_t x;
        std::int16_t y;
    };

    struct Pinch {
        float scale; ///< since the previous step
        std::int16_t velocity;
        Point focus;
    };

    struct Rotation {
        Point focus;
        float angle;    ///< radians since the previous step, clockwise
        float velocity; ///< radians a second
    };

    KDGestureKindVRL kind;
    union {
        Rotation rotation;
        Pinch pinch;
        Point pan;     ///< the previous anchor minus the finger
        Point fling;   ///< a second, in the finger's direction
        Point tap;     ///< for all four kinds of tap
        float incline; ///< since the previous step, downwards
    };
};

/// Speed, course, accuracy and `extra` are -1 where they are unknown.
struct KDGpsFixVRL {
    float latitude = 0;
    float longitude = 0;
    float speed = -1;
    float course = -1;
    float accuracy = -1;
    float extra = -1;
    int precision = 0;
};

union KDEventData {
    struct User {
        void* value1;
        void* value2;
    };

    struct Payload {
        void* object;
        void (*release)(void* object);
    };

    struct Signal {
        bool success;
        int strength;
    };

    User user;
    Payload payload;
    KDEventInput input;
    KDEventInputPointer inputpointer;
    KDEventGestureVRL gesture;
    Signal signal;
    int value;
    bool near;
};

struct KDEvent {
    KDust timestamp;
    int type;
    void* userptr; ///< selects the receiver
    KDEventData data;
};
