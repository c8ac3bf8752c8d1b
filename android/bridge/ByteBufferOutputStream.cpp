#include "android/bridge/ByteBufferOutputStream.h"

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr unsigned SMALLEST_CAPACITY = 4;

class JavaByteBufferOutputStream final : public ByteBufferOutputStream {
    Storage allocate(JNIEnv* env, int capacity) override
    {
        const auto buffer = Jni::callStatic<jobject>(type_, allocateDirect_, capacity);
        const auto ordered = Jni::call<jobject>(buffer, order_, nativeOrder_);
        return {Jni::GlobalRef<>(ordered), Jni::bytesOf(env, ordered.get())};
    }

    Jni::GlobalRef<jclass> type_{Jni::findClass("java/nio/ByteBuffer")};
    jmethodID allocateDirect_ = Jni::staticMethodIn(type_, "allocateDirect", "(I)Ljava/nio/ByteBuffer;");
    jmethodID order_ = Jni::methodIn(type_, "order", "(Ljava/nio/ByteOrder;)Ljava/nio/ByteBuffer;");
    Jni::GlobalRef<> nativeOrder_{
        Jni::callStatic<jobject>(Jni::findClass("java/nio/ByteOrder"), "nativeOrder", "()Ljava/nio/ByteOrder;")};
};

class NativeByteBufferOutputStream final : public ByteBufferOutputStream {
    Storage allocate(JNIEnv* env, int capacity) override
    {
        const auto size = static_cast<std::size_t>(capacity);
        auto owned = std::make_unique<std::uint8_t[]>(size);
        const std::span bytes(owned.get(), size);
        return {Jni::GlobalRef<>(Jni::newDirectBuffer(env, bytes)), bytes, std::move(owned)};
    }
};

} // namespace

std::unique_ptr<ByteBufferOutputStream> ByteBufferOutputStream::create(unsigned size, bool javaStorage)
{
    std::unique_ptr<ByteBufferOutputStream> stream;
    if (javaStorage)
        stream = std::make_unique<JavaByteBufferOutputStream>();
    else
        stream = std::make_unique<NativeByteBufferOutputStream>();
    stream->reallocate(size > 0 ? size : SMALLEST_CAPACITY);
    return stream;
}

int ByteBufferOutputStream::write(const void* data, int length)
{
    if (length <= 0)
        return 0;
    const auto count = static_cast<std::size_t>(length);
    if (std::size_t capacity = storage_.bytes.size(); length_ + count > capacity) {
        while (capacity < length_ + count)
            capacity *= 2;
        reallocate(capacity);
    }
    std::memcpy(&storage_.bytes[length_], data, count);
    length_ += count;
    return length;
}

void ByteBufferOutputStream::reallocate(std::size_t capacity)
{
    if (capacity > std::numeric_limits<jint>::max())
        throw std::bad_alloc();
    Storage larger = allocate(kdGetJNIEnvVRL(), static_cast<int>(capacity));
    if (larger.bytes.empty())
        throw std::bad_alloc();
    if (length_ > 0)
        std::memcpy(larger.bytes.data(), storage_.bytes.data(), length_);
    storage_ = std::move(larger);
}
