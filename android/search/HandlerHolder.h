#pragma once

#include "android/bridge/ThreadAffineHolder.h"
#include "pal/core/Thread.h"
#include "pal/jni/Jni.h"
#include "pal/vboost/vboost.h"

#include <string>

/// The only owner of the handler that stands for a Java listener. Requests see the handler weakly, so a reply that
/// comes after the holder has gone calls nothing.
template <class Handler>
struct HandlerHolder : ThreadAffineHolder {
    explicit HandlerHolder(jobject listener) : handler(vboost::make_shared<Handler>(listener)) {}

    const vboost::shared_ptr<Handler> handler;
};

/// The handle of a new holder, which answers on the calling thread. A thread whose events never reach it would never be
/// answered, and the first request would fail in Java where the engine sets its timer: on such a thread Java gets an
/// IllegalStateException that names the class instead, and the handle is 0.
template <class Holder>
jlong newHolderOnCallingThread(JNIEnv* env, jobject listener, const char* className)
{
    return Jni::guarded([&]() -> jlong {
        if (!palThreadIsWokenForEvents()) {
            const std::string message = std::string(className) +
                                        " answers on the thread that makes it, which needs a looper and to be"
                                        " registered with the engine, as the main thread is";
            env->ThrowNew(Jni::findClass("java/lang/IllegalStateException").get(), message.c_str());
            return 0;
        }
        return Jni::toHandle(new Holder(listener));
    });
}
