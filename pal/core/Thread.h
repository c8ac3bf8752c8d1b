#pragma once

#include "pal/core/Types.h"

struct KDThreadAttr;
struct KDThreadMutex;
struct KDThreadCond;

using KDThreadProc = void* (*)(void* argument);

/// The calling thread's record. A thread without one gets null, or the main thread's while that stands in for all.
KDThread* kdThreadSelf();
bool kdThreadIsMainVRL();

/// Starts a thread that is attached to the Java VM and has an event queue; null when it cannot.
/// The record is released by `kdThreadJoin`, or by the thread itself once it is detached.
KDThread* kdThreadCreate(const KDThreadAttr* attributes, KDThreadProc start, void* argument);
int kdThreadJoin(KDThread* thread, void** result);
int kdThreadDetach(KDThread* thread);

/// Ends a thread that `kdThreadCreate` started, by unwinding its stack.
[[noreturn]] void kdThreadExit(void* result);

KDThreadAttr* kdThreadAttrCreate();
int kdThreadAttrFree(KDThreadAttr* attributes);
int kdThreadAttrSetStackSize(KDThreadAttr* attributes, std::size_t size);
int kdThreadAttrSetDetachState(KDThreadAttr* attributes, int state);

/// The mutex is recursive. These return the POSIX results.
KDThreadMutex* kdThreadMutexCreate(const void* ignored);
int kdThreadMutexFree(KDThreadMutex* mutex);
int kdThreadMutexLock(KDThreadMutex* mutex);
int kdThreadMutexUnlock(KDThreadMutex* mutex);

KDThreadCond* kdThreadCondCreate(const void* ignored);
int kdThreadCondFree(KDThreadCond* condition);
int kdThreadCondSignal(KDThreadCond* condition);
int kdThreadCondBroadcast(KDThreadCond* condition);
int kdThreadCondWait(KDThreadCond* condition, KDThreadMutex* mutex);

/// The deadline is a time of `kdGetTimeUST`.
int palThreadCondTimedWait(KDThreadCond* condition, KDThreadMutex* mutex, KDust deadline);

void kdSetTLS(void* value);
void* kdGetTLS();

enum KDSchedPolicyVRL : int { KD_SCHED_OTHER_VRL = 0, KD_SCHED_FIFO_VRL = 1, KD_SCHED_RR_VRL = 2 };

int kdThreadSetSchedParamVRL(KDThread* thread, int policy, const int* priority);
int kdThreadGetSchedParamVRL(KDThread* thread, int* policy, int* priority);
void kdThreadYieldVRL();

/// Gives a Java thread a record and an event queue of its own, until it unregisters.
int kdRegisterCurrentPlatformThreadVRL();
void kdUnregisterCurrentPlatformThreadVRL();

/// Whether events posted to the calling thread reach it: it has a record, and Java wakes it for them through a Handler.
/// The main thread and a registered thread with a looper qualify; a thread of the engine's waits for its own.
bool palThreadIsWokenForEvents();

/// Lets every thread without a record act as the main thread.
void kdRegisterCurrentPlatformThreadAsMainVRL();
void kdUnregisterCurrentPlatformThreadAsMainVRL();

/// Give the calling thread the main record, and release it; steps of the platform's start and shutdown.
/// The main thread's events are delivered only through its Java Handler: without one, the record is released again and
/// the result is false.
bool palThreadGlobalInit();
void palThreadGlobalDone();
