#pragma once

#include "pal/jni/Jni.h"

namespace Pal {

/// The Java class `CoreApplication`; null before its `init` and after its `shutdown`.
jclass coreClass();

/// Keeps the class, and the others that the platform pins, until `releaseCoreClasses`.
void keepCoreClasses(jclass core);
void releaseCoreClasses();

/// The methods of `CoreApplication` that are called too often to be looked up each time.
struct CoreMethods {
    jmethodID signalThread = nullptr;
    jmethodID setTimer = nullptr;
    jmethodID cancelTimer = nullptr;
};
const CoreMethods& coreMethods();

/// Calls a static method of `CoreApplication`, under the rules of `Jni::call`.
template <class R = void, class... Args>
Jni::Result<R> callCore(const char* name, const char* signature, const Args&... args)
{
    return Jni::callStatic<R>(coreClass(), name, signature, args...);
}

} // namespace Pal
