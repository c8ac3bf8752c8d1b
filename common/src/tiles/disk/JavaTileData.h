#pragma once

#include "common/src/tiles/InternalTileRequest.h"
#include "pal/jni/Jni.h"

namespace Orvik::Manager::Disk {

/// The Java class `TileData`, in which tiles travel between the map and the tile-storage service.
/// Construct it on a thread that came from Java; any attached thread may then use it.
class JavaTileData {
public:
    JavaTileData();

    /// False when the class or one of its fields is missing. Nothing else may be called then.
    [[nodiscard]] bool isBound() const { return bound_; }

    /// Null when Java has no room for it.
    [[nodiscard]] Jni::LocalRef<jobjectArray> newArray(JNIEnv* env, size_t length) const;

    /// Puts a new element into an array. Its buffer, if there is a blob, lends Java the blob's own bytes.
    void put(JNIEnv* env, jobjectArray array, size_t position, const InternalTileRequest& tile) const;

    [[nodiscard]] TileID idOf(JNIEnv* env, jobject element) const;
    [[nodiscard]] bool isOnlyCheck(JNIEnv* env, jobject element) const;

    /// Whatever is neither "found" nor "not found" is a failure.
    [[nodiscard]] TileStatus statusOf(JNIEnv* env, jobject element) const;

    /// A copy of the element's bytes; null unless they are in a direct buffer.
    [[nodiscard]] vboost::shared_ptr<InternalLoadingResult> blobOf(JNIEnv* env, jobject element) const;

    /// Stores a request's status, and a copy of its blob, in an element.
    void answer(JNIEnv* env, jobject element, const InternalTileRequest& request) const;

private:
    jfieldID field(const char* name, const char* signature);

    Jni::GlobalRef<jclass> tileDataClass_;
    Jni::GlobalRef<jclass> byteBufferClass_;
    bool bound_;
    jfieldID x_ = field("x", "I");
    jfieldID y_ = field("y", "I");
    jfieldID z_ = field("z", "I");
    jfieldID layer_ = field("layer", "I");
    jfieldID onlyCheck_ = field("onlyCheck", "Z");
    jfieldID result_ = field("result", "I");
    jfieldID buffer_ = field("buffer", "Ljava/nio/ByteBuffer;");
};

} // namespace Orvik::Manager::Disk
