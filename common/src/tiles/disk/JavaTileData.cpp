#include "common/src/tiles/disk/JavaTileData.h"

#include <algorithm>

namespace Orvik::Manager::Disk {

JavaTileData::JavaTileData()
    : tileDataClass_(Jni::findClass("vorlat/vorlatmaps/cache/TileData"))
    , byteBufferClass_(Jni::findClass("java/nio/ByteBuffer"))
    , bound_(tileDataClass_ && byteBufferClass_)
{}

Jni::LocalRef<jobjectArray> JavaTileData::newArray(JNIEnv* env, size_t length) const
{
    Jni::LocalRef array(env, env->NewObjectArray(static_cast<jsize>(length), tileDataClass_.get(), nullptr));
    Jni::clearException(env);
    return array;
}

void JavaTileData::put(JNIEnv* env, jobjectArray array, size_t position, const InternalTileRequest& tile) const
{
    Jni::LocalRef<> buffer;
    if (tile.result) {
        // JNI has no read-only buffer; the Java side only copies from this one.
        const auto bytes = tile.result->bytes();
        buffer = Jni::newDirectBuffer(env, {const_cast<uint8_t*>(bytes.data()), bytes.size()});
    }
    const auto element =
        Jni::newObject(tileDataClass_, "(IIIIZILjava/nio/ByteBuffer;)V", tile.id.x, tile.id.y, tile.id.zoom,
                       tile.id.layer, tile.onlyCheck, static_cast<jint>(tile.status), buffer);
    env->SetObjectArrayElement(array, static_cast<jsize>(position), element.get());
    Jni::clearException(env);
}

TileID JavaTileData::idOf(JNIEnv* env, jobject element) const
{
    return {.x = env->GetIntField(element, x_),
            .y = env->GetIntField(element, y_),
            .zoom = env->GetIntField(element, z_),
            .layer = env->GetIntField(element, layer_)};
}

bool JavaTileData::isOnlyCheck(JNIEnv* env, jobject element) const
{
    return env->GetBooleanField(element, onlyCheck_) != JNI_FALSE;
}

TileStatus JavaTileData::statusOf(JNIEnv* env, jobject element) const
{
    const auto status = static_cast<TileStatus>(env->GetIntField(element, result_));
    return status == TileStatus::FOUND || status == TileStatus::NOT_FOUND ? status : TileStatus::FAILED;
}

vboost::shared_ptr<InternalLoadingResult> JavaTileData::blobOf(JNIEnv* env, jobject element) const
{
    const Jni::LocalRef buffer(env, env->GetObjectField(element, buffer_));
    const std::span<const uint8_t> bytes = Jni::bytesOf(env, buffer.get());
    return bytes.empty() ? nullptr : vboost::make_shared<InternalResultImpl>(bytes);
}

void JavaTileData::answer(JNIEnv* env, jobject element, const InternalTileRequest& request) const
{
    TileStatus status = request.status;
    if (request.result) {
        const auto buffer = Jni::callStatic<jobject>(byteBufferClass_, "allocateDirect", "(I)Ljava/nio/ByteBuffer;",
                                                     request.result->rawLength());
        const std::span<uint8_t> room = Jni::bytesOf(env, buffer.get());
        std::copy_n(request.result->rawBytes(), room.size(), room.begin());
        env->SetObjectField(element, buffer_, buffer.get());
        if (!buffer)
            status = TileStatus::FAILED;
    }
    env->SetIntField(element, result_, static_cast<jint>(status));
}

jfieldID JavaTileData::field(const char* name, const char* signature)
{
    if (!bound_)
        return nullptr;
    JNIEnv* env = kdGetJNIEnvVRL();
    jfieldID id = env->GetFieldID(tileDataClass_.get(), name, signature);
    bound_ = !Jni::clearException(env);
    return id;
}

} // namespace Orvik::Manager::Disk
