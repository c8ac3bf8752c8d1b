#pragma once

#include "pal/core/Types.h"

struct KDTimer;

enum KDTimerMode : int { KD_TIMER_ONESHOT = 61, KD_TIMER_PERIODIC_AVERAGE = 62, KD_TIMER_PERIODIC_MINIMUM = 63 };

/// Has Java deliver a KD_EVENT_TIMER with this userptr to the calling thread at each expiry; null when it cannot.
KDTimer* kdSetTimer(KDust interval, int mode, void* userptr);

/// Stops the timer and releases its handle, which a one-shot timer needs too.
/// -1 and KD_EINVAL for a timer that Java does not know; the handle then stays the caller's.
int kdCancelTimer(KDTimer* timer);
