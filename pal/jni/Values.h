#pragma once

#include "pal/jni/Refs.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Values that cross JNI. Null from Java reads as empty, and what Java cannot allocate comes back as null.
namespace Jni {

inline jlong toHandle(const void* object)
{
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(object));
}

template <class T>
T* fromHandle(jlong handle)
{
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(handle)); // NOLINT(performance-no-int-to-ptr)
}

/// Real UTF-8, not JNI's modified form. Unpaired surrogates and invalid bytes become U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text);
LocalRef<jstring> toJava(JNIEnv* env, std::string_view utf8);

std::vector<std::uint8_t> toVector(JNIEnv* env, jbyteArray array);
std::vector<jint> toVector(JNIEnv* env, jintArray array);
std::vector<jfloat> toVector(JNIEnv* env, jfloatArray array);
std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array);

jsize lengthOf(JNIEnv* env, jarray array);
LocalRef<> elementOf(JNIEnv* env, jobjectArray array, jsize index);

LocalRef<jbyteArray> newArray(JNIEnv* env, std::span<const std::uint8_t> values);
LocalRef<jintArray> newArray(JNIEnv* env, std::span<const jint> values);
LocalRef<jfloatArray> newArray(JNIEnv* env, std::span<const jfloat> values);
LocalRef<jobjectArray> newArray(JNIEnv* env, std::span<const std::string> values);

/// Writes as many of the values as the array has room for.
void fill(JNIEnv* env, jintArray array, std::span<const jint> values);
void fill(JNIEnv* env, jfloatArray array, std::span<const jfloat> values);

/// The whole capacity of a direct buffer; empty for any other object.
std::span<std::uint8_t> bytesOf(JNIEnv* env, jobject directBuffer);

/// A direct buffer over storage that stays the caller's.
LocalRef<> newDirectBuffer(JNIEnv* env, std::span<std::uint8_t> storage);

} // namespace Jni

namespace JniString {

/// `Jni::toUtf8` on the calling thread's JNIEnv.
std::string jStringToStdString(jstring text);

} // namespace JniString
