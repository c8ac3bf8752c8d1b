#include "pal/core/CoreClass.h"

#include "pal/core/Clock.h"
#include "pal/core/Immortal.h"

#include <atomic>

namespace Pal {

namespace {

struct CoreClasses {
    Jni::GlobalRef<jclass> core;
    Jni::GlobalRef<jclass> connection;
    Jni::GlobalRef<jclass> view;
    Jni::GlobalRef<> clockControl;
    CoreMethods methods;
};

std::atomic<jclass> jniCls{nullptr};

/// An application that lives by the system's clock need not have the method.
Jni::GlobalRef<> adoptHostClock(jclass core)
{
    jmethodID method = Jni::optionalStaticMethodIn(core, "getClockControl", "()Ljava/nio/ByteBuffer;");
    Jni::GlobalRef<> buffer(Jni::callStatic<jobject>(core, method));
    setClockControl(Jni::bytesOf(kdGetJNIEnvVRL(), buffer.get()));
    return buffer;
}

} // namespace

jclass coreClass()
{
    return jniCls;
}

void keepCoreClasses(jclass core)
{
    auto& classes = immortal<CoreClasses>();
    classes.core = Jni::GlobalRef<jclass>(core);
    classes.connection = Jni::GlobalRef<jclass>(Jni::findClass("vorlat/core/HttpImpl"));
    classes.view = Jni::GlobalRef<jclass>(Jni::findClass("vorlat/core/KDView"));
    classes.clockControl = adoptHostClock(core);
    classes.methods = {
        .signalThread = Jni::staticMethodIn(core, "signalThreadWithNativeEventLoop", "(Landroid/os/Handler;)V"),
        .setTimer = Jni::staticMethodIn(core, "kdSetTimer", "(JIJJ)Lvorlat/core/CoreApplication$KDTimer;"),
        .cancelTimer = Jni::staticMethodIn(core, "kdCancelTimer", "(Lvorlat/core/CoreApplication$KDTimer;)I"),
    };
    jniCls = classes.core.get();
}

void releaseCoreClasses()
{
    jniCls = nullptr;
    setClockControl({});
    immortal<CoreClasses>() = {};
}

const CoreMethods& coreMethods()
{
    return immortal<CoreClasses>().methods;
}

} // namespace Pal
