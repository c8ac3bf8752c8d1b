#include "pal/core/Timer.h"

#include "pal/core/CoreClass.h"
#include "pal/core/Thread.h"

#include <memory>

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
    const std::unique_ptr<KDTimer> owned(timer);
    if (owned && Jni::callStatic<jint>(Pal::coreClass(), Pal::coreMethods().cancelTimer, owned->peer) != -1)
        return 0;
    kdSetError(KD_EINVAL);
    return -1;
}
