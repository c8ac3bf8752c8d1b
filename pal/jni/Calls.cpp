#include "pal/jni/Calls.h"

namespace Jni {

namespace {

using detail::Type;

/// Runs a look-up, which reports failure with an exception as well as with null.
template <class LookUp>
auto lookUp(bool possible, LookUp lookUpIn) -> decltype(lookUpIn(nullptr))
{
    JNIEnv* env = kdGetJNIEnvVRL();
    if (!env || !possible)
        return {};
    auto found = lookUpIn(env);
    clearException(env);
    return found;
}

// clang-format off
jvalue invokeOn(JNIEnv* env, Type result, jobject object, jmethodID method, const jvalue* arguments)
{
    switch (result) {
    case Type::BOOLEAN: return {.z = env->CallBooleanMethodA(object, method, arguments)};
    case Type::INT:     return {.i = env->CallIntMethodA(object, method, arguments)};
    case Type::LONG:    return {.j = env->CallLongMethodA(object, method, arguments)};
    case Type::FLOAT:   return {.f = env->CallFloatMethodA(object, method, arguments)};
    case Type::DOUBLE:  return {.d = env->CallDoubleMethodA(object, method, arguments)};
    case Type::OBJECT:  return {.l = env->CallObjectMethodA(object, method, arguments)};
    case Type::VOID:    env->CallVoidMethodA(object, method, arguments);
    }
    return {};
}

jvalue invokeStatic(JNIEnv* env, Type result, jclass type, jmethodID method, const jvalue* arguments)
{
    switch (result) {
    case Type::BOOLEAN: return {.z = env->CallStaticBooleanMethodA(type, method, arguments)};
    case Type::INT:     return {.i = env->CallStaticIntMethodA(type, method, arguments)};
    case Type::LONG:    return {.j = env->CallStaticLongMethodA(type, method, arguments)};
    case Type::FLOAT:   return {.f = env->CallStaticFloatMethodA(type, method, arguments)};
    case Type::DOUBLE:  return {.d = env->CallStaticDoubleMethodA(type, method, arguments)};
    case Type::OBJECT:  return {.l = env->CallStaticObjectMethodA(type, method, arguments)};
    case Type::VOID:    env->CallStaticVoidMethodA(type, method, arguments);
    }
    return {};
}
// clang-format on

} // namespace

bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

LocalRef<jclass> findClass(const char* name)
{
    return lookUp(true, [&](JNIEnv* env) { return LocalRef<jclass>(env, env->FindClass(name)); });
}

jmethodID methodOf(Ref<> object, const char* name, const char* signature)
{
    const auto type =
        lookUp(object.get(), [&](JNIEnv* env) { return LocalRef(env, env->GetObjectClass(object.get())); });
    return methodIn(type, name, signature);
}

jmethodID methodIn(Ref<jclass> type, const char* name, const char* signature)
{
    return lookUp(type.get(), [&](JNIEnv* env) { return env->GetMethodID(type.get(), name, signature); });
}

jmethodID staticMethodIn(Ref<jclass> type, const char* name, const char* signature)
{
    return lookUp(type.get(), [&](JNIEnv* env) { return env->GetStaticMethodID(type.get(), name, signature); });
}

jmethodID optionalStaticMethodIn(Ref<jclass> type, const char* name, const char* signature)
{
    return lookUp(type.get(), [&](JNIEnv* env) {
        jmethodID method = env->GetStaticMethodID(type.get(), name, signature);
        env->ExceptionClear();
        return method;
    });
}

LocalRef<> staticObjectField(Ref<jclass> type, const char* name, const char* signature)
{
    return lookUp(type.get(), [&](JNIEnv* env) {
        jfieldID field = env->GetStaticFieldID(type.get(), name, signature);
        return LocalRef<>(env, field ? env->GetStaticObjectField(type.get(), field) : nullptr);
    });
}

std::optional<jvalue> detail::invoke(JNIEnv* env, Dispatch dispatch, Type result, jobject target, jmethodID method,
                                     const jvalue* arguments)
{
    jvalue value{};
    switch (dispatch) {
    case Dispatch::INSTANCE:
        value = invokeOn(env, result, target, method, arguments);
        break;
    case Dispatch::STATIC:
        value = invokeStatic(env, result, static_cast<jclass>(target), method, arguments);
        break;
    case Dispatch::CONSTRUCTOR:
        value.l = env->NewObjectA(static_cast<jclass>(target), method, arguments);
        break;
    }
    if (clearException(env))
        return std::nullopt;
    return value;
}

} // namespace Jni
