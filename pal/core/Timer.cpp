/*
 * Leaves the timing to Java: kdSetTimer passes the calling thread's record as the target and keeps
 * the returned peer, by which kdCancelTimer later names the timer.
 */
#include "pal/core/Timer.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Thread.h"

struct KDTimer {
    Jni::GlobalRef<> peer;
};

KDTimer* kdSetTimer(KDust interval, int mode, void* userptr)
{
    const auto peer = Jni::callStatic<jobject>(Pal::coreClass(), Pal::coreMethods().setTimer, jlong{interval}, mode,
                                               Jni::toHandle(userptr), Jni::toHandle(kdThreadSelf()));
    return peer ? new KDTimer{Jni::GlobalRef<>(peer)} : nullptr;
}

int kdCancelTimer(KDTimer* timer)
{
    // A null timer is refused before Java is asked.
    if (!timer || Jni::callStatic<jint>(Pal::coreClass(), Pal::coreMethods().cancelTimer, timer->peer) == -1) {
        kdSetError(KD_EINVAL);
        return -1;
    }
    delete timer;
    return 0;
}
