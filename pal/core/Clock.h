#pragma once

#include "pal/core/Types.h"

#include <chrono>
#include <cstdint>
#include <span>

/// A broken-down time; the fields mean what they mean in the C library.
struct KDTm {
    int tm_sec = 0;
    int tm_min = 0;
    int tm_hour = 0;
    int tm_mday = 0;
    int tm_mon = 0;
    int tm_year = 0;
    int tm_wday = 0;
    int tm_yday = 0;
};

struct KDTmVRL : KDTm {
    int tm_usec = 0;
};

/// The wall clock in nanoseconds since the epoch, so it can step back. Fixes and statistics carry it as a date.
KDust kdGetTimeUST();

KDtime kdTime(KDtime* result = nullptr);
KDtimeVRL* kdTimeVRL(KDtimeVRL* result, KDtimeVRL* copy = nullptr);

/// Null when the time cannot be broken down.
KDTm* kdGmtime_r(const KDtime* time, KDTm* result);
KDTm* kdLocaltime_r(const KDtime* time, KDTm* result);
KDTmVRL* kdGmtimeVRL_r(const KDtimeVRL* time, KDTmVRL* result);
KDTmVRL* kdLocaltimeVRL_r(const KDtimeVRL* time, KDTmVRL* result);

/// Reads a local time, and fills in its days of the week and of the year.
KDtime kdMkTimeVRL(KDTm* time);

namespace Pal {

using Nanoseconds = std::chrono::nanoseconds;

inline Nanoseconds now()
{
    return Nanoseconds(kdGetTimeUST());
}

/// A clock that only ever moves on with time, from an arbitrary start: a step of the wall clock, as a time correction
/// makes, leaves it alone. Waits that the engine measures itself run on it.
Nanoseconds monotonicNow();

/// Memory in which a host that keeps a time of its own publishes it, so that its timers and this clock agree. A host
/// may publish the wall time alone, in the first two fields.
struct ClockControl {
    static constexpr KDust MONOTONIC_RUNNING = INT64_MIN;

    KDust shift;              ///< added to the system's wall time
    KDust stoppedAt;          ///< the wall time itself, unless 0
    KDust monotonicShift;     ///< added to the system's monotonic time
    KDust monotonicStoppedAt; ///< the monotonic time itself, unless MONOTONIC_RUNNING
};

/// Memory that holds a ClockControl, or only its wall time: the monotonic clock is then the system's. The memory must
/// be aligned for it and stay valid until it is replaced. With none, or too little to hold the wall time, both clocks
/// are the system's.
void setClockControl(std::span<std::uint8_t> memory);

} // namespace Pal
