/*
 * Wraps POSIX threads, mutexes and condition variables, and binds a KDThread record to a thread
 * through the thread-local `ownRecord`. The main thread gets its record in palThreadGlobalInit, a
 * created thread in threadBody, and a Java thread when it registers. The last error and the TLS
 * value live in that record and are reached through kdThreadSelf, which may lend out the main
 * thread's. A created record is held by both the running thread and its creator, so it goes either
 * at the join or at the later of detachment and the thread's end.
 */
#include "pal/core/Thread.h"

#include "pal/core/Clock.h"
#include "pal/core/CoreClass.h"
#include "pal/core/ThreadRecord.h"

#include <sched.h>

struct KDThreadAttr {
    pthread_attr_t value;
};

struct KDThreadMutex {
    pthread_mutex_t value;
};

struct KDThreadCond {
    pthread_cond_t value;
};

namespace {

thread_local KDThread* ownRecord = nullptr;
// Holds the last error of a thread for which kdThreadSelf gives null.
thread_local int errorWithoutRecord = 0;

std::atomic<KDThread*> palMainThread{nullptr};
std::atomic<KDThread*> palFakeCurrentThread{nullptr};

/// Carries `kdThreadExit` to the thread's body. `pthread_exit` would unwind through the Java VM's frames as well.
struct ThreadExit {
    void* result;
};

/// False when Java gives the thread no Handler. The engine's own threads wait for their events and need none.
bool palThreadPlatformDataInit()
{
    const auto handler = Pal::callCore<jobject>("createHandlerForCurrentThread", "()Landroid/os/Handler;");
    ownRecord->queue->setHandler(Jni::GlobalRef<>(handler));
    return static_cast<bool>(handler);
}

void palThreadPlatformDataDone()
{
    ownRecord->queue->setHandler({});
}

// Folds every POSIX failure into KD_EINVAL and -1. The mutex, condition and scheduling functions
// bypass it and hand out the POSIX code itself.
int resultOf(int posixResult)
{
    if (posixResult == 0)
        return 0;
    kdSetError(KD_EINVAL);
    return -1;
}

// The exchange lets exactly one of the two callers see true: the first gets false and leaves the
// record, the second deletes it. Neither may touch the record afterwards.
void releaseHalf(KDThread* record)
{
    if (record->halfReleased.exchange(true))
        delete record;
}

// Catching the exit here lets threadBody run the same cleanup whether the routine returns or calls
// kdThreadExit.
void* runStartRoutine(const KDThread& record)
{
    try {
        return record.start(record.argument);
    } catch (const ThreadExit& exit) {
        return exit.result;
    }
}

void* threadBody(void* argument)
{
    auto* record = static_cast<KDThread*>(argument);
    // Declared first so that it is destroyed last: dropping the Handler's global reference below
    // needs a thread that is still attached.
    const Jni::ThreadAttachment attachment;
    ownRecord = record;
    palThreadPlatformDataInit();

    void* result = runStartRoutine(*record);

    // Must come before `ownRecord` is cleared, since it finds the queue through it.
    palThreadPlatformDataDone();
    ownRecord = nullptr;
    releaseHalf(record);
    return result;
}

bool startsDetached(const KDThreadAttr* attributes)
{
    int state = PTHREAD_CREATE_JOINABLE;
    if (attributes)
        pthread_attr_getdetachstate(&attributes->value, &state);
    return state == PTHREAD_CREATE_DETACHED;
}

// A failed destroy, such as that of a locked mutex, keeps the wrapper, so the caller's handle
// stays valid.
template <class Wrapper, class Value>
int destroyAndDelete(Wrapper* wrapper, int (*destroy)(Value*))
{
    const int result = destroy(&wrapper->value);
    if (result == 0)
        delete wrapper;
    return result;
}

} // namespace

KDThread* kdThreadSelf()
{
    return ownRecord ? ownRecord : palFakeCurrentThread.load();
}

// The null check matters before the start and after the shutdown, when both pointers are null and
// would compare equal.
bool kdThreadIsMainVRL()
{
    const KDThread* self = kdThreadSelf();
    return self && self == palMainThread;
}

KDThread* kdThreadCreate(const KDThreadAttr* attributes, KDThreadProc start, void* argument)
{
    auto record = std::make_unique<KDThread>();
    record->start = start;
    record->argument = argument;
    if (pthread_create(&record->thread, attributes ? &attributes->value : nullptr, threadBody, record.get()) != 0)
        return nullptr;

    // The thread may have ended by now, but it has given up only its own half, so the record still
    // exists. For a detached thread the creator's half goes here too, and the returned pointer
    // lasts no longer than the thread.
    KDThread* thread = record.release();
    if (startsDetached(attributes))
        releaseHalf(thread);
    return thread;
}

int kdThreadJoin(KDThread* thread, void** result)
{
    if (resultOf(pthread_join(thread->thread, result)) != 0)
        return -1;
    // pthread_join returns only after threadBody has given up its half, so nobody else can be
    // using or deleting the record.
    delete thread;
    return 0;
}

int kdThreadDetach(KDThread* thread)
{
    if (resultOf(pthread_detach(thread->thread)) != 0)
        return -1;
    releaseHalf(thread);
    return 0;
}

// Works only below runStartRoutine, and code in between must let the exception pass: a `catch
// (...)` that does not rethrow would keep the thread running.
void kdThreadExit(void* result)
{
    throw ThreadExit{result};
}

KDThreadAttr* kdThreadAttrCreate()
{
    auto attributes = std::make_unique<KDThreadAttr>();
    return pthread_attr_init(&attributes->value) == 0 ? attributes.release() : nullptr;
}

int kdThreadAttrFree(KDThreadAttr* attributes)
{
    return destroyAndDelete(attributes, pthread_attr_destroy);
}

int kdThreadAttrSetStackSize(KDThreadAttr* attributes, std::size_t size)
{
    return resultOf(pthread_attr_setstacksize(&attributes->value, size));
}

int kdThreadAttrSetDetachState(KDThreadAttr* attributes, int state)
{
    return resultOf(pthread_attr_setdetachstate(&attributes->value, state));
}

KDThreadMutex* kdThreadMutexCreate(const void*)
{
    pthread_mutexattr_t recursive;
    pthread_mutexattr_init(&recursive);
    pthread_mutexattr_settype(&recursive, PTHREAD_MUTEX_RECURSIVE);
    auto mutex = std::make_unique<KDThreadMutex>();
    const int result = pthread_mutex_init(&mutex->value, &recursive);
    pthread_mutexattr_destroy(&recursive);
    return result == 0 ? mutex.release() : nullptr;
}

int kdThreadMutexFree(KDThreadMutex* mutex)
{
    return destroyAndDelete(mutex, pthread_mutex_destroy);
}

int kdThreadMutexLock(KDThreadMutex* mutex)
{
    return pthread_mutex_lock(&mutex->value);
}

int kdThreadMutexUnlock(KDThreadMutex* mutex)
{
    return pthread_mutex_unlock(&mutex->value);
}

KDThreadCond* kdThreadCondCreate(const void*)
{
    auto condition = std::make_unique<KDThreadCond>();
    return pthread_cond_init(&condition->value, nullptr) == 0 ? condition.release() : nullptr;
}

int kdThreadCondFree(KDThreadCond* condition)
{
    return destroyAndDelete(condition, pthread_cond_destroy);
}

int kdThreadCondSignal(KDThreadCond* condition)
{
    return pthread_cond_signal(&condition->value);
}

int kdThreadCondBroadcast(KDThreadCond* condition)
{
    return pthread_cond_broadcast(&condition->value);
}

// The caller should hold the recursive mutex just once, because the wait may undo only one lock
// and leave other threads shut out.
int kdThreadCondWait(KDThreadCond* condition, KDThreadMutex* mutex)
{
    return pthread_cond_wait(&condition->value, &mutex->value);
}

int palThreadCondTimedWait(KDThreadCond* condition, KDThreadMutex* mutex, KDust deadline)
{
    // The host may have shifted the platform's clock; POSIX waits by the system's.
    const Pal::Nanoseconds until =
        std::chrono::system_clock::now().time_since_epoch() + Pal::Nanoseconds(deadline) - Pal::now();
    // Rounding down keeps tv_nsec within 0 to 999,999,999, even for a negative time: -0.5 s
    // becomes -1 s and 500,000,000 ns. With 1.5 s left at system time 100.2 s, the deadline is 101
    // s and 700,000,000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(until);
    const timespec systemDeadline{.tv_sec = seconds.count(), .tv_nsec = (until - seconds).count()};
    return pthread_cond_timedwait(&condition->value, &mutex->value, &systemDeadline);
}

void kdSetError(int code)
{
    if (KDThread* self = kdThreadSelf())
        self->lastError = code;
    else
        errorWithoutRecord = code;
}

int kdGetError()
{
    const KDThread* self = kdThreadSelf();
    return self ? self->lastError.load() : errorWithoutRecord;
}

void kdSetTLS(void* value)
{
    // Without a record the value is dropped, and kdGetTLS then gives null.
    if (KDThread* self = kdThreadSelf())
        self->tls = value;
}

void* kdGetTLS()
{
    const KDThread* self = kdThreadSelf();
    return self ? self->tls.load() : nullptr;
}

int kdThreadSetSchedParamVRL(KDThread* thread, int policy, const int* priority)
{
    const int posixPolicy = policy == KD_SCHED_FIFO_VRL ? SCHED_FIFO
                            : policy == KD_SCHED_RR_VRL ? SCHED_RR
                                                        : SCHED_OTHER;
    const sched_param parameters{.sched_priority = *priority};
    return pthread_setschedparam(thread->thread, posixPolicy, &parameters);
}

int kdThreadGetSchedParamVRL(KDThread* thread, int* policy, int* priority)
{
    // These defaults give the caller defined outputs even if the query fails.
    int posixPolicy = SCHED_OTHER;
    sched_param parameters{};
    const int result = pthread_getschedparam(thread->thread, &posixPolicy, &parameters);
    *policy = posixPolicy == SCHED_FIFO ? KD_SCHED_FIFO_VRL
              : posixPolicy == SCHED_RR ? KD_SCHED_RR_VRL
                                        : KD_SCHED_OTHER_VRL;
    *priority = parameters.sched_priority;
    return result;
}

void kdThreadYieldVRL()
{
    sched_yield();
}

// Registrations nest: each record remembers the one it hides, and unregistering brings that back.
// A thread without a Handler is registered all the same.
int kdRegisterCurrentPlatformThreadVRL()
{
    auto* record = new KDThread;
    record->isRegistration = true;
    record->savedBinding = std::exchange(ownRecord, record);
    palThreadPlatformDataInit();
    return 0;
}

void kdUnregisterCurrentPlatformThreadVRL()
{
    // Leaves the main thread's and created threads' records alone, as other code releases those.
    if (!ownRecord || !ownRecord->isRegistration)
        return;
    palThreadPlatformDataDone();
    delete std::exchange(ownRecord, ownRecord->savedBinding);
}

bool palThreadIsWokenForEvents()
{
    const KDThread* self = kdThreadSelf();
    return self && self->queue->hasHandler();
}

void kdRegisterCurrentPlatformThreadAsMainVRL()
{
    palFakeCurrentThread = palMainThread.load();
}

void kdUnregisterCurrentPlatformThreadAsMainVRL()
{
    palFakeCurrentThread = nullptr;
}

bool palThreadGlobalInit()
{
    // The record must be bound before the Handler is requested, as palThreadPlatformDataInit
    // stores it through `ownRecord`.
    palMainThread = ownRecord = new KDThread;
    if (palThreadPlatformDataInit())
        return true;
    palThreadGlobalDone();
    return false;
}

// Needs the main record of palThreadGlobalInit to be in place. The Handler is dropped through
// `main`, not `ownRecord`, because another thread may be the caller.
void palThreadGlobalDone()
{
    palFakeCurrentThread = nullptr;
    KDThread* main = palMainThread.exchange(nullptr);
    main->queue->setHandler({});
    // When the process exits from another thread, the main thread still holds its record, so that stays.
    if (main == ownRecord)
        delete std::exchange(ownRecord, nullptr);
}
