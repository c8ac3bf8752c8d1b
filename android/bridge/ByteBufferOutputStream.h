#pragma once

#include "common/src/io/OutputStream.h"
#include "pal/jni/Jni.h"

#include <memory>

/// Writes a record into a direct buffer for Java. The buffer is usually longer than the record.
/// A write that the buffer cannot grow for throws `std::bad_alloc`. For one attached thread at a time.
class ByteBufferOutputStream : public IO::OutputStream {
public:
    static constexpr unsigned USUAL_CAPACITY = 64;

    /// With `javaStorage` the buffer is Java's: little-endian, and valid for as long as Java keeps it. Otherwise it
    /// wraps the stream's own memory: Java sees it as big-endian, and may use it only until the next write.
    static std::unique_ptr<ByteBufferOutputStream> create(unsigned size, bool javaStorage);

    int write(const void* data, int length) override;

    /// Starts the next record in the same buffer.
    void reset() { length_ = 0; }

    /// To be called after the last write, since a write may replace the buffer.
    [[nodiscard]] Jni::LocalRef<> getByteBuffer() const { return storage_.buffer.local(); }

protected:
    struct Storage {
        Jni::GlobalRef<> buffer;
        std::span<std::uint8_t> bytes;
        std::unique_ptr<std::uint8_t[]> owned;
    };

    /// No bytes when it fails.
    virtual Storage allocate(JNIEnv* env, int capacity) = 0;

private:
    void reallocate(std::size_t capacity);

    Storage storage_;
    std::size_t length_ = 0;
};

/// A buffer of Java's with the record that `write(IO::OutputStream&)` writes.
template <class Write>
Jni::LocalRef<> recordForJava(Write&& write, unsigned size = ByteBufferOutputStream::USUAL_CAPACITY)
{
    const auto stream = ByteBufferOutputStream::create(size, true);
    write(static_cast<IO::OutputStream&>(*stream));
    return stream->getByteBuffer();
}
