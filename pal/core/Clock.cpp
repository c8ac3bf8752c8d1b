/*
 * Tells wall-clock and monotonic time, either straight from the system or as altered by the memory
 * block given to setClockControl(). Both clocks are read the same way: without a block the system
 * time stands, a stopped clock returns its fixed value, and a running one has a shift added.
 * kdTimeVRL() cuts the nanoseconds of kdGetTimeUST() to microseconds, and the breakDown() pair
 * turns times into calendar fields, in UTC or local time by the function passed in.
 */
#include "pal/core/Clock.h"

#include <atomic>
#include <cstddef>
#include <ctime>

namespace {

constexpr KDust NANOSECONDS_PER_MICROSECOND = 1'000;
constexpr KDtimeVRL MICROSECONDS_PER_SECOND = 1'000'000;

// Both pointers lead to the same block, but a short block sets only this one.
std::atomic<Pal::ClockControl*> clockControl{nullptr};
std::atomic<Pal::ClockControl*> monotonicControl{nullptr};

KDust systemTime()
{
    return Pal::Nanoseconds(std::chrono::system_clock::now().time_since_epoch()).count();
}

KDTm* breakDown(KDtime time, KDTm* result, std::tm* (*convert)(const std::time_t*, std::tm*))
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm parts{};
    // Fails when the year does not fit an int; `result` is then left untouched.
    if (!convert(&seconds, &parts))
        return nullptr;
    *result = {parts.tm_sec, parts.tm_min,  parts.tm_hour, parts.tm_mday,
               parts.tm_mon, parts.tm_year, parts.tm_wday, parts.tm_yday};
    return result;
}

KDTmVRL* breakDown(KDtimeVRL time, KDTmVRL* result, std::tm* (*convert)(const std::time_t*, std::tm*))
{
    // The cast selects the overload above; without it this function would call itself. 1'500'000
    // gives second 1 and a tm_usec of 500'000.
    if (!breakDown(time / MICROSECONDS_PER_SECOND, static_cast<KDTm*>(result), convert))
        return nullptr;
    result->tm_usec = static_cast<int>(time % MICROSECONDS_PER_SECOND);
    return result;
}

} // namespace

KDust kdGetTimeUST()
{
    // Read once, so that a setClockControl() on another thread cannot make the pointer null after
    // the test.
    Pal::ClockControl* control = clockControl;
    if (!control)
        return systemTime();
    // Zero means that the clock runs.
    if (const KDust stoppedAt = std::atomic_ref(control->stoppedAt).load())
        return stoppedAt;
    return systemTime() + std::atomic_ref(control->shift).load();
}

KDtime kdTime(KDtime* result)
{
    const KDtime seconds = std::chrono::duration_cast<std::chrono::seconds>(Pal::now()).count();
    if (result)
        *result = seconds;
    return seconds;
}

// `result` must not be null, but `copy` may be.
KDtimeVRL* kdTimeVRL(KDtimeVRL* result, KDtimeVRL* copy)
{
    *result = kdGetTimeUST() / NANOSECONDS_PER_MICROSECOND;
    if (copy)
        *copy = *result;
    return result;
}

KDTm* kdGmtime_r(const KDtime* time, KDTm* result)
{
    return breakDown(*time, result, gmtime_r);
}

KDTm* kdLocaltime_r(const KDtime* time, KDTm* result)
{
    return breakDown(*time, result, localtime_r);
}

KDTmVRL* kdGmtimeVRL_r(const KDtimeVRL* time, KDTmVRL* result)
{
    return breakDown(*time, result, gmtime_r);
}

KDTmVRL* kdLocaltimeVRL_r(const KDtimeVRL* time, KDTmVRL* result)
{
    return breakDown(*time, result, localtime_r);
}

KDtime kdMkTimeVRL(KDTm* time)
{
    std::tm parts{.tm_sec = time->tm_sec,
                  .tm_min = time->tm_min,
                  .tm_hour = time->tm_hour,
                  .tm_mday = time->tm_mday,
                  .tm_mon = time->tm_mon,
                  .tm_year = time->tm_year,
                  .tm_isdst = -1};
    const KDtime seconds = std::mktime(&parts);
    // Only these two fields are written back: 32 January gives the time of 1 February, yet tm_mday
    // stays 32.
    time->tm_wday = parts.tm_wday;
    time->tm_yday = parts.tm_yday;
    return seconds;
}

Pal::Nanoseconds Pal::monotonicNow()
{
    // The host's monotonic time counts from the same start, the boot of the machine.
    const Nanoseconds system = std::chrono::steady_clock::now().time_since_epoch();
    ClockControl* control = monotonicControl;
    if (!control)
        return system;
    // Here a marker of its own, not zero, means that the clock runs.
    if (const KDust stoppedAt = std::atomic_ref(control->monotonicStoppedAt).load();
        stoppedAt != ClockControl::MONOTONIC_RUNNING)
        return Nanoseconds(stoppedAt);
    return system + Nanoseconds(std::atomic_ref(control->monotonicShift).load());
}

void Pal::setClockControl(std::span<std::uint8_t> memory)
{
    // The block is used in place, so it must stay mapped and suitably aligned while it is set.
    auto* control = reinterpret_cast<ClockControl*>(memory.data());
    monotonicControl = nullptr;
    // A block that reaches just to monotonicShift controls the wall clock alone; a shorter or
    // empty one controls neither.
    clockControl = memory.size() >= offsetof(ClockControl, monotonicShift) ? control : nullptr;
    if (memory.size() >= sizeof(ClockControl))
        monotonicControl = control;
}
