#pragma once

#include "pal/jni/Refs.h"
#include "pal/jni/Values.h"

#include <optional>
#include <string>
#include <type_traits>

/// Calls into Java.
///
/// A result type is void, bool, jint, jlong, jfloat, jdouble, std::string, or a reference type, which comes back as a
/// LocalRef. An argument has exactly the type that the signature names, or is a LocalRef, a GlobalRef or UTF-8 text.
///
/// No call leaves an exception pending. One that throws, or that lacks its JNIEnv, receiver or method, gives the
/// result type's zero value; `tryCall` tells that apart from a real zero.
namespace Jni {

/// Describes and clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env);

LocalRef<jclass> findClass(const char* name);
jmethodID methodOf(Ref<> object, const char* name, const char* signature);
jmethodID methodIn(Ref<jclass> type, const char* name, const char* signature);
jmethodID staticMethodIn(Ref<jclass> type, const char* name, const char* signature);

/// As `staticMethodIn`, but a missing method is not reported.
jmethodID optionalStaticMethodIn(Ref<jclass> type, const char* name, const char* signature);

LocalRef<> staticObjectField(Ref<jclass> type, const char* name, const char* signature);

template <class R>
using Result = std::conditional_t<std::is_pointer_v<R>, LocalRef<R>, R>;

namespace detail {

/// One argument, with the Java string that text needs for the length of the call.
class Argument {
public:
    Argument(JNIEnv*, bool value) { value_.z = value; }
    Argument(JNIEnv*, jboolean value) { value_.z = value; }
    Argument(JNIEnv*, jint value) { value_.i = value; }
    Argument(JNIEnv*, jlong value) { value_.j = value; }
    Argument(JNIEnv*, jfloat value) { value_.f = value; }
    Argument(JNIEnv*, jdouble value) { value_.d = value; }
    Argument(JNIEnv*, jobject value) { value_.l = value; }
    Argument(JNIEnv*, std::nullptr_t) {}
    Argument(JNIEnv*, const void*) = delete; // It would pass as a bool: use toHandle.
    Argument(JNIEnv* env, const char* text) : Argument(env, std::string_view(text)) {}
    Argument(JNIEnv* env, std::string_view text) : text_(toJava(env, text)) { value_.l = text_.get(); }

    template <class T>
    Argument(JNIEnv* env, const LocalRef<T>& value) : Argument(env, jobject{value.get()})
    {}

    template <class T>
    Argument(JNIEnv* env, const GlobalRef<T>& value) : Argument(env, jobject{value.get()})
    {}

    [[nodiscard]] jvalue value() const { return value_; }

private:
    jvalue value_{.j = 0};
    LocalRef<jstring> text_;
};

enum class Dispatch { INSTANCE, STATIC, CONSTRUCTOR };
enum class Type { VOID, BOOLEAN, INT, LONG, FLOAT, DOUBLE, OBJECT };

template <class R>
constexpr Type TYPE_OF = std::is_void_v<R>            ? Type::VOID
                         : std::is_same_v<R, bool>    ? Type::BOOLEAN
                         : std::is_same_v<R, jint>    ? Type::INT
                         : std::is_same_v<R, jlong>   ? Type::LONG
                         : std::is_same_v<R, jfloat>  ? Type::FLOAT
                         : std::is_same_v<R, jdouble> ? Type::DOUBLE
                                                      : Type::OBJECT;

std::optional<jvalue> invoke(JNIEnv* env, Dispatch dispatch, Type result, jobject target, jmethodID method,
                             const jvalue* arguments);

template <class R, class... Args>
std::optional<jvalue> invoke(Dispatch dispatch, jobject target, jmethodID method, const Args&... args)
{
    JNIEnv* env = kdGetJNIEnvVRL();
    if (!env || !target || !method)
        return std::nullopt;
    const auto invokeWith = [&](const auto&... converted) {
        const jvalue values[] = {converted.value()..., jvalue{}};
        return invoke(env, dispatch, TYPE_OF<R>, target, method, values);
    };
    return invokeWith(Argument(env, args)...);
}

template <class R>
Result<R> resultOf([[maybe_unused]] const std::optional<jvalue>& outcome)
{
    [[maybe_unused]] const jvalue value = outcome.value_or(jvalue{.j = 0});
    if constexpr (std::is_same_v<R, bool>)
        return value.z != JNI_FALSE;
    else if constexpr (std::is_same_v<R, jint>)
        return value.i;
    else if constexpr (std::is_same_v<R, jlong>)
        return value.j;
    else if constexpr (std::is_same_v<R, jfloat>)
        return value.f;
    else if constexpr (std::is_same_v<R, jdouble>)
        return value.d;
    else if constexpr (std::is_same_v<R, std::string>)
        return JniString::jStringToStdString(resultOf<jstring>(outcome).get());
    else if constexpr (!std::is_void_v<R>)
        return LocalRef<R>(kdGetJNIEnvVRL(), static_cast<R>(value.l));
}

template <class R>
auto optionalResultOf(const std::optional<jvalue>& outcome)
{
    if constexpr (std::is_void_v<R>)
        return outcome.has_value();
    else
        return outcome ? std::optional<Result<R>>(resultOf<R>(outcome)) : std::nullopt;
}

} // namespace detail

template <class R = void, class... Args>
Result<R> call(Ref<> object, jmethodID method, const Args&... args)
{
    return detail::resultOf<R>(detail::invoke<R>(detail::Dispatch::INSTANCE, object.get(), method, args...));
}

template <class R = void, class... Args>
Result<R> call(Ref<> object, const char* name, const char* signature, const Args&... args)
{
    return call<R>(object, methodOf(object, name, signature), args...);
}

template <class R = void, class... Args>
Result<R> callStatic(Ref<jclass> type, jmethodID method, const Args&... args)
{
    return detail::resultOf<R>(detail::invoke<R>(detail::Dispatch::STATIC, type.get(), method, args...));
}

template <class R = void, class... Args>
Result<R> callStatic(Ref<jclass> type, const char* name, const char* signature, const Args&... args)
{
    return callStatic<R>(type, staticMethodIn(type, name, signature), args...);
}

/// An empty optional when the call failed; for a void method, false.
template <class R = void, class... Args>
auto tryCall(Ref<> object, jmethodID method, const Args&... args)
{
    return detail::optionalResultOf<R>(detail::invoke<R>(detail::Dispatch::INSTANCE, object.get(), method, args...));
}

template <class R = void, class... Args>
auto tryCallStatic(Ref<jclass> type, jmethodID method, const Args&... args)
{
    return detail::optionalResultOf<R>(detail::invoke<R>(detail::Dispatch::STATIC, type.get(), method, args...));
}

template <class... Args>
LocalRef<> newObject(Ref<jclass> type, const char* signature, const Args&... args)
{
    return detail::resultOf<jobject>(detail::invoke<jobject>(detail::Dispatch::CONSTRUCTOR, type.get(),
                                                             methodIn(type, "<init>", signature), args...));
}

} // namespace Jni
