/*
 * Lets Java create, feed and delete a gesture dispatcher through a jlong handle. Each touch export
 * names its phase and goes through forward, which finds the holder; the holder turns milliseconds
 * into nanoseconds and two float arrays into points, then hands them to the dispatcher. Java owns
 * the holder between the init and the shutdown call.
 */
#include "pal/input/GestureRecognizersDispatcher.h"
#include "pal/jni/Jni.h"

#include <algorithm>
#include <array>

namespace {

using Phase = GestureRecognizer::Phase;

/// What a Java surface view keeps a handle to. Converting its touches allocates nothing.
class GestureRecognizersHolder {
public:
    explicit GestureRecognizersHolder(int flags) : dispatcher_(flags) {}

    void handle(Phase phase, JNIEnv* env, jfloatArray xs, jfloatArray ys, jlong timeMs)
    {
        // Clamped before the multiplication, which could otherwise overflow; 5 ms become 5,000,000
        // ns.
        const int64_t timeNs = std::clamp<int64_t>(timeMs, -MAX_TIME_MS, MAX_TIME_MS) * NS_PER_MS;
        dispatcher_.handle(phase, convertToCore(env, xs, ys), timeNs);
    }

private:
    static constexpr jsize MAX_FINGERS = 128;
    static constexpr int64_t NS_PER_MS = 1'000'000;
    /// The difference of two times still fits.
    static constexpr int64_t MAX_TIME_MS = INT64_MAX / NS_PER_MS / 2;

    // The result is a view of points_, so it holds only until the next conversion.
    GestureRecognizer::Points convertToCore(JNIEnv* env, jfloatArray xs, jfloatArray ys)
    {
        // Stays within the length of both arrays, so the region copies below cannot run out of
        // range. Fingers beyond 128, or with only one coordinate, are left out.
        const jsize count = std::min({Jni::lengthOf(env, xs), Jni::lengthOf(env, ys), MAX_FINGERS});
        if (count == 0)
            return {};

        // Left uninitialized, since only the first `count` entries are written and then read.
        std::array<jfloat, MAX_FINGERS> x;
        std::array<jfloat, MAX_FINGERS> y;
        env->GetFloatArrayRegion(xs, 0, count, x.data());
        env->GetFloatArrayRegion(ys, 0, count, y.data());
        const auto points = std::span(points_).first(static_cast<size_t>(count));
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = {x[i], y[i]};
        return points;
    }

    std::array<GestureRecognizer::Point, MAX_FINGERS> points_;
    GestureRecognizersDispatcher dispatcher_;
};

void forward(Phase phase, JNIEnv* env, jlong handle, jfloatArray xs, jfloatArray ys, jlong timeMs)
{
    Jni::guarded([&] {
        // A handle that yields no holder is ignored, and so is its touch.
        if (auto* holder = Jni::fromHandle<GestureRecognizersHolder>(handle))
            holder->handle(phase, env, xs, ys, timeMs);
    });
}

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_vorlat_core_KDSurfaceView_initGestureRecognizers(JNIEnv*, jobject, jint flags)
{
    return Jni::guarded([&] { return Jni::toHandle(new GestureRecognizersHolder(flags)); });
}

JNIEXPORT void JNICALL Java_vorlat_core_KDSurfaceView_shutdownGestureRecognizers(JNIEnv*, jobject, jlong handle)
{
    // The handle is dead after this; deleting null does nothing.
    Jni::guarded([&] { delete Jni::fromHandle<GestureRecognizersHolder>(handle); });
}

JNIEXPORT void JNICALL Java_vorlat_core_KDSurfaceView_touchesBegan(JNIEnv* env, jobject, jlong handle, jfloatArray xs,
                                                                   jfloatArray ys, jlong timeMs)
{
    forward(Phase::BEGAN, env, handle, xs, ys, timeMs);
}

JNIEXPORT void JNICALL Java_vorlat_core_KDSurfaceView_touchesMoved(JNIEnv* env, jobject, jlong handle, jfloatArray xs,
                                                                   jfloatArray ys, jlong timeMs)
{
    forward(Phase::MOVED, env, handle, xs, ys, timeMs);
}

JNIEXPORT void JNICALL Java_vorlat_core_KDSurfaceView_touchesEnded(JNIEnv* env, jobject, jlong handle, jfloatArray xs,
                                                                   jfloatArray ys, jlong timeMs)
{
    forward(Phase::ENDED, env, handle, xs, ys, timeMs);
}

JNIEXPORT void JNICALL Java_vorlat_core_KDSurfaceView_touchesCancelled(JNIEnv* env, jobject, jlong handle,
                                                                       jfloatArray xs, jfloatArray ys, jlong timeMs)
{
    // The points still matter here: the filter restarts from them, although the recognizers'
    // cancel handlers take none.
    forward(Phase::CANCELLED, env, handle, xs, ys, timeMs);
}

} // extern "C"
