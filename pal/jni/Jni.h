#pragma once

#include "pal/jni/Calls.h"
#include "pal/jni/Refs.h"
#include "pal/jni/Values.h"

namespace Jni {

/// Keeps the Java VM behind the first JNIEnv that reaches the library.
void obtainJavaVM(JNIEnv* env);
void setJavaVM(JavaVM* vm);

/// Attaches a native thread to the Java VM for its own lifetime; does nothing on a thread that is attached already.
class ThreadAttachment {
public:
    ThreadAttachment();
    ~ThreadAttachment();
    ThreadAttachment(const ThreadAttachment&) = delete;
    ThreadAttachment& operator=(const ThreadAttachment&) = delete;

private:
    bool attached_ = false;
};

/// Logs the exception that is being handled.
void logEscapedException() noexcept;

/// Runs the body of an export. A C++ exception must not unwind into Java: it is logged and gives the zero value.
template <class Body>
auto guarded(Body&& body) -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        logEscapedException();
        return decltype(body())();
    }
}

} // namespace Jni
