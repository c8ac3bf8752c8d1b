/*
 * Gives the Java class `phone.GlSurface` its native methods. The handle that Java holds is the
 * address of a heap-allocated surface: `create` makes it, the other functions turn it back into a
 * pointer, and after `destroy` it must not be used again.
 */
#include "host/egl/EglSurface.h"

#include <jni.h>

#include <exception>
#include <vector>

namespace {

Phone::EglSurface* surfaceOf(jlong handle)
{
    return reinterpret_cast<Phone::EglSurface*>(handle);
}

// A C++ exception must not unwind into the Java virtual machine. The Java exception set here is
// raised once the native method returns.
template <typename Body>
void rethrowInJava(JNIEnv* env, Body body)
{
    try {
        body();
    } catch (const std::exception& failure) {
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), failure.what());
    }
}

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_phone_GlSurface_create(JNIEnv* env, jclass, jint width, jint height)
{
    // Stays 0 if construction throws.
    jlong handle = 0;
    rethrowInJava(env, [&] { handle = reinterpret_cast<jlong>(new Phone::EglSurface(width, height)); });
    return handle;
}

extern "C" JNIEXPORT void JNICALL Java_phone_GlSurface_destroy(JNIEnv*, jclass, jlong handle)
{
    // A handle of 0 is harmless here, since deleting a null pointer does nothing.
    delete surfaceOf(handle);
}

extern "C" JNIEXPORT void JNICALL Java_phone_GlSurface_setSize(JNIEnv* env, jclass, jlong handle, jint width,
                                                               jint height)
{
    rethrowInJava(env, [&] { surfaceOf(handle)->resize(width, height); });
}

extern "C" JNIEXPORT void JNICALL Java_phone_GlSurface_renewContext(JNIEnv* env, jclass, jlong handle)
{
    rethrowInJava(env, [&] { surfaceOf(handle)->replaceContext(); });
}

extern "C" JNIEXPORT void JNICALL Java_phone_GlSurface_read(JNIEnv* env, jclass, jlong handle, jintArray destination)
{
    rethrowInJava(env, [&] {
        const jsize count = env->GetArrayLength(destination);
        // The array must have exactly one element per pixel; otherwise `readPixels` throws and the
        // destination is left untouched.
        std::vector<std::uint32_t> pixels(count);
        surfaceOf(handle)->readPixels(pixels);
        env->SetIntArrayRegion(destination, 0, count, reinterpret_cast<const jint*>(pixels.data()));
    });
}
