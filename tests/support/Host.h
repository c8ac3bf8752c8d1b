#pragma once

#include "pal/core/Clock.h"
#include "pal/jni/Jni.h"
#include "tests/support/TemporaryFolder.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace Testing {

/// Calls a static method of a host class, such as "phone/Clock". Throws when the method does.
template <class R = void, class... Args>
Jni::Result<R> callHost(const char* className, const char* name, const char* signature, const Args&... args)
{
    const auto type = Jni::findClass(className);
    auto result = Jni::tryCallStatic<R>(type, Jni::staticMethodIn(type, name, signature), args...);
    if (!result)
        throw std::runtime_error(std::string(className) + "." + name + " failed");
    if constexpr (!std::is_void_v<R>)
        return std::move(*result);
}

/// A Java VM with the host's classes, on a fresh state folder, bound to this executable's copy of the engine.
/// The creating thread becomes the main thread. The platform runs once in a process, so each test has its own process.
class Host {
public:
    /// `MANUAL` leaves `start` to the test, which can first prepare files or script the phone.
    enum class Start { AT_ONCE, MANUAL };

    /// Measurements run without -Xcheck:jni.
    enum class Checks { ON, OFF };

    explicit Host(Start start = Start::AT_ONCE, Checks checks = Checks::ON);
    ~Host();

    /// `CoreApplication.init` and `shutdown`. The application starts out paused.
    void start();
    void stop();

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_.path(); }

    /// Posts a platform event as Java would: its type, then its values.
    void postEvent(const std::vector<jint>& values);
    void resume();
    void pause();

    /// Runs what is due on the main looper, until nothing is.
    void runPending();

    /// Runs the main looper until the condition holds; false if it does not within a minute of real time.
    [[nodiscard]] bool runUntil(const std::function<bool()>& condition);

    /// From here on only `advance` moves the clock, however slow the machine is.
    void stopClock();

    /// Moves the clock forward, stopping at each timer of the main thread on the way to run it.
    void advance(Pal::Nanoseconds duration);

    /// Steps the wall clock as a time correction would, by a duration that may be negative. The monotonic clock stays.
    void stepWallClock(Pal::Nanoseconds step);

    /// The number of JNI global references that the Java VM holds.
    [[nodiscard]] int globalReferenceCount();

private:
    TemporaryFolder folder_;
};

} // namespace Testing
