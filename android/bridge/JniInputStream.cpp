#include "android/bridge/JniInputStream.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr jint TRANSFER_BYTES = 16'384;

std::atomic<jmethodID> readMethod{nullptr};
std::atomic<jmethodID> skipMethod{nullptr};

} // namespace

void JniInputStream::init()
{
    if (readMethod)
        return;
    const auto type = Jni::findClass("java/io/InputStream");
    skipMethod = Jni::methodIn(type, "skip", "(J)J");
    readMethod = Jni::methodIn(type, "read", "([BII)I");
}

JniInputStream::JniInputStream(JNIEnv* env, jobject stream)
    : env_(env)
    , stream_(stream)
    , transfer_(env, env->NewByteArray(TRANSFER_BYTES))
{
    Jni::clearException(env);
}

int JniInputStream::read(void* buffer, int size)
{
    int total = 0;
    while (total < size && transfer_) {
        const jint wanted = std::min(size - total, TRANSFER_BYTES);
        const jint count = Jni::call<jint>(stream_, readMethod.load(), transfer_, 0, wanted);
        if (count < 1 || count > wanted)
            break;
        env_->GetByteArrayRegion(transfer_.get(), 0, count, static_cast<jbyte*>(buffer) + total);
        total += count;
    }
    return total;
}

void JniInputStream::seek(int64_t offset, KDfileSeekOrigin)
{
    Jni::call<jlong>(stream_, skipMethod.load(), jlong{offset});
}
