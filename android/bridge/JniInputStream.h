#pragma once

#include "common/src/io/MemoryStreams.h"
#include "pal/jni/Jni.h"

/// Reads a `java.io.InputStream`, within the export that was given it. An exception or a senseless count ends it.
class JniInputStream final : public IO::InputStream {
public:
    /// Looks the stream's methods up. Until then every stream is empty.
    static void init();

    JniInputStream(JNIEnv* env, jobject stream);

    int read(void* buffer, int size) override;

    /// Only forward from the current position, whatever the origin.
    void seek(int64_t offset, KDfileSeekOrigin origin) override;

    int64_t available() override { return 0; }
    int64_t tell() override { return 0; }

private:
    JNIEnv* env_;
    jobject stream_;
    Jni::LocalRef<jbyteArray> transfer_;
};

/// Reads the record in a direct buffer from Java, from offset 0 to its capacity. Any other object is an empty record.
class RecordFromJava final : public IO::ByteArrayInputStream {
public:
    RecordFromJava(JNIEnv* env, jobject buffer) : ByteArrayInputStream(Jni::bytesOf(env, buffer)) {}
};
