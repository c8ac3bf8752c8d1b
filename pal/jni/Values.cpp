#include "pal/jni/Values.h"

#include "pal/core/Arithmetic.h"
#include "pal/jni/Calls.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace Jni {

namespace {

constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

constexpr bool isLeadSurrogate(char32_t unit)
{
    return (unit & 0xFC00) == 0xD800;
}

constexpr bool isTrailSurrogate(char32_t unit)
{
    return (unit & 0xFC00) == 0xDC00;
}

void replaceUnpairedSurrogates(std::vector<jchar>& units)
{
    for (size_t i = 0; i < units.size(); ++i) {
        if (isLeadSurrogate(units[i]) && i + 1 < units.size() && isTrailSurrogate(units[i + 1]))
            ++i;
        else if (isLeadSurrogate(units[i]) || isTrailSurrogate(units[i]))
            units[i] = REPLACEMENT_CHARACTER;
    }
}

std::vector<jchar> toUtf16(std::string_view text)
{
    std::vector<jchar> units;
    units.reserve(text.size());
    for (auto next = text.begin(); next != text.end();) {
        const auto invalid = utf8::find_invalid(next, text.end());
        utf8::unchecked::utf8to16(next, invalid, std::back_inserter(units));
        next = invalid;
        if (next != text.end()) {
            units.push_back(REPLACEMENT_CHARACTER);
            ++next;
        }
    }
    return units;
}

/// Takes over the result of an allocation, which has left an exception behind if it failed.
template <class T>
LocalRef<T> allocated(JNIEnv* env, T object)
{
    clearException(env);
    return {env, object};
}

template <class Value, class Array, class Element>
std::vector<Value> copyOf(JNIEnv* env, Array array, void (JNIEnv::*getRegion)(Array, jsize, jsize, Element*))
{
    const jsize length = lengthOf(env, array);
    std::vector<Value> values(static_cast<size_t>(length));
    if (length > 0)
        (env->*getRegion)(array, 0, length, reinterpret_cast<Element*>(values.data()));
    return values;
}

template <class Value, class Array, class Element>
void copyInto(JNIEnv* env, Array array, std::span<const Value> values,
              void (JNIEnv::*setRegion)(Array, jsize, jsize, const Element*))
{
    if (const jsize length = std::min(lengthOf(env, array), Pal::saturate<jsize>(values.size())); length > 0)
        (env->*setRegion)(array, 0, length, reinterpret_cast<const Element*>(values.data()));
}

template <class Value, class Array, class Element>
LocalRef<Array> arrayOf(JNIEnv* env, std::span<const Value> values, Array (JNIEnv::*allocate)(jsize),
                        void (JNIEnv::*setRegion)(Array, jsize, jsize, const Element*))
{
    if (!env)
        return {};
    auto array = allocated(env, (env->*allocate)(Pal::saturate<jsize>(values.size())));
    copyInto(env, array.get(), values, setRegion);
    return array;
}

} // namespace

std::string toUtf8(JNIEnv* env, jstring text)
{
    const jsize length = env && text ? env->GetStringLength(text) : 0;
    if (length == 0)
        return {};
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    replaceUnpairedSurrogates(units);

    std::string utf8;
    utf8.reserve(units.size());
    utf8::unchecked::utf16to8(units.begin(), units.end(), std::back_inserter(utf8));
    return utf8;
}

LocalRef<jstring> toJava(JNIEnv* env, std::string_view utf8)
{
    if (!env)
        return {};
    const std::vector<jchar> units = toUtf16(utf8);
    return allocated(env, env->NewString(units.data(), Pal::saturate<jsize>(units.size())));
}

std::vector<std::uint8_t> toVector(JNIEnv* env, jbyteArray array)
{
    return copyOf<std::uint8_t>(env, array, &JNIEnv::GetByteArrayRegion);
}

std::vector<jint> toVector(JNIEnv* env, jintArray array)
{
    return copyOf<jint>(env, array, &JNIEnv::GetIntArrayRegion);
}

std::vector<jfloat> toVector(JNIEnv* env, jfloatArray array)
{
    return copyOf<jfloat>(env, array, &JNIEnv::GetFloatArrayRegion);
}

std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array)
{
    std::vector<std::string> texts;
    for (jsize i = 0, length = lengthOf(env, array); i < length; ++i)
        texts.push_back(toUtf8(env, static_cast<jstring>(elementOf(env, array, i).get())));
    return texts;
}

jsize lengthOf(JNIEnv* env, jarray array)
{
    return env && array ? env->GetArrayLength(array) : 0;
}

LocalRef<> elementOf(JNIEnv* env, jobjectArray array, jsize index)
{
    if (index < 0 || index >= lengthOf(env, array))
        return {};
    return {env, env->GetObjectArrayElement(array, index)};
}

LocalRef<jbyteArray> newArray(JNIEnv* env, std::span<const std::uint8_t> values)
{
    return arrayOf(env, values, &JNIEnv::NewByteArray, &JNIEnv::SetByteArrayRegion);
}

LocalRef<jintArray> newArray(JNIEnv* env, std::span<const jint> values)
{
    return arrayOf(env, values, &JNIEnv::NewIntArray, &JNIEnv::SetIntArrayRegion);
}

LocalRef<jfloatArray> newArray(JNIEnv* env, std::span<const jfloat> values)
{
    return arrayOf(env, values, &JNIEnv::NewFloatArray, &JNIEnv::SetFloatArrayRegion);
}

LocalRef<jobjectArray> newArray(JNIEnv* env, std::span<const std::string> values)
{
    const auto type = findClass("java/lang/String");
    if (!type)
        return {};
    auto array = allocated(env, env->NewObjectArray(Pal::saturate<jsize>(values.size()), type.get(), nullptr));
    for (jsize i = 0, length = lengthOf(env, array.get()); i < length; ++i)
        env->SetObjectArrayElement(array.get(), i, toJava(env, values[static_cast<size_t>(i)]).get());
    return array;
}

void fill(JNIEnv* env, jintArray array, std::span<const jint> values)
{
    copyInto(env, array, values, &JNIEnv::SetIntArrayRegion);
}

void fill(JNIEnv* env, jfloatArray array, std::span<const jfloat> values)
{
    copyInto(env, array, values, &JNIEnv::SetFloatArrayRegion);
}

std::span<std::uint8_t> bytesOf(JNIEnv* env, jobject directBuffer)
{
    if (!env || !directBuffer)
        return {};
    auto* address = static_cast<std::uint8_t*>(env->GetDirectBufferAddress(directBuffer));
    const jlong capacity = env->GetDirectBufferCapacity(directBuffer);
    if (!address || capacity <= 0)
        return {};
    return {address, static_cast<size_t>(capacity)};
}

LocalRef<> newDirectBuffer(JNIEnv* env, std::span<std::uint8_t> storage)
{
    if (!env)
        return {};
    return allocated(env, env->NewDirectByteBuffer(storage.data(), static_cast<jlong>(storage.size())));
}

} // namespace Jni

std::string JniString::jStringToStdString(jstring text)
{
    return Jni::toUtf8(kdGetJNIEnvVRL(), text);
}
