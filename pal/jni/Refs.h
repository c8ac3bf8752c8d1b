#pragma once

#include <jni.h>

#include <utility>

/// The calling thread's JNIEnv, or null on a thread that is not attached to the Java VM.
JNIEnv* kdGetJNIEnvVRL();

namespace Jni {

/// Owns a local reference. Like the reference, it must stay on its thread and within the current native call.
template <class T = jobject>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T object) : env_(env), object_(object) {}
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), object_(other.release()) {}

    LocalRef& operator=(LocalRef&& other) noexcept
    {
        std::swap(env_, other.env_);
        std::swap(object_, other.object_);
        return *this;
    }

    ~LocalRef()
    {
        if (object_)
            env_->DeleteLocalRef(object_);
    }

    [[nodiscard]] T get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    /// Gives the reference up; this is how an export returns it to Java.
    [[nodiscard]] T release() { return std::exchange(object_, nullptr); }

private:
    JNIEnv* env_ = nullptr;
    T object_ = nullptr;
};

/// Owns a global reference; any attached thread may use or destroy it.
/// Destroyed on a thread with no JNIEnv, as happens while the process exits, it leaves the reference to the VM.
template <class T = jobject>
class GlobalRef {
public:
    GlobalRef() = default;

    explicit GlobalRef(T object)
    {
        if (JNIEnv* env = kdGetJNIEnvVRL(); env && object)
            object_ = static_cast<T>(env->NewGlobalRef(object));
    }

    explicit GlobalRef(const LocalRef<T>& object) : GlobalRef(object.get()) {}
    GlobalRef(GlobalRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

    GlobalRef& operator=(GlobalRef&& other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }

    ~GlobalRef() { reset(); }

    [[nodiscard]] T get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    /// A reference that keeps the object for the calling thread even if this one is reset meanwhile.
    [[nodiscard]] LocalRef<T> local() const
    {
        JNIEnv* env = kdGetJNIEnvVRL();
        return {env, env && object_ ? static_cast<T>(env->NewLocalRef(object_)) : nullptr};
    }

    void reset()
    {
        if (T object = std::exchange(object_, nullptr)) {
            if (JNIEnv* env = kdGetJNIEnvVRL())
                env->DeleteGlobalRef(object);
        }
    }

private:
    T object_ = nullptr;
};

/// A raw or an owned reference as a function argument. It owns nothing.
template <class T = jobject>
class Ref {
public:
    Ref(T object) : object_(object) {}

    template <class U>
    Ref(const LocalRef<U>& owner) : object_(owner.get())
    {}

    template <class U>
    Ref(const GlobalRef<U>& owner) : object_(owner.get())
    {}

    [[nodiscard]] T get() const { return object_; }

private:
    T object_;
};

} // namespace Jni
