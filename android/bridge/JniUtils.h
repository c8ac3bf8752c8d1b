#pragma once

#include "common/src/io/Bytes.h"
#include "pal/jni/Jni.h"

namespace JniUtils {

/// Null when Java cannot allocate it.
inline Jni::LocalRef<jbyteArray> createJByteArray(IO::ByteSpan bytes)
{
    return Jni::newArray(kdGetJNIEnvVRL(), bytes);
}

/// The body of an export that addresses an object by its handle. A zero handle gives the zero value.
template <class Object, class Body>
auto withHandle(jlong handle, Body&& body)
{
    using Result = std::invoke_result_t<Body, Object&>;
    return Jni::guarded([&] { return handle ? body(*Jni::fromHandle<Object>(handle)) : Result(); });
}

} // namespace JniUtils
