/*
 * Decodes a PNG from a Java stream and returns it to Java as a record of width, height and pixel
 * data. Null goes back when decoding gives no image or the image is not in the RGBA depth.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniInputStream.h"
#include "common/src/render/Image.h"

namespace {

// Two 32-bit integers, so 8 bytes; they must match the two writeInt calls below, as the record's
// size is worked out from them.
constexpr unsigned HEADER_BYTES = 2 * sizeof(int32_t);

Jni::LocalRef<> bitmapRecordOf(const Image& image)
{
    const auto write = [&](IO::OutputStream& out) {
        out.writeInt(static_cast<int32_t>(image.getWidth()));
        out.writeInt(static_cast<int32_t>(image.getHeight()));
        out.writeBytes(image.getData());
    };
    return recordForJava(write, HEADER_BYTES + static_cast<unsigned>(image.getSize()));
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_BitmapDrawableManager_init(JNIEnv*, jobject)
{
    JniInputStream::init();
}

extern "C" JNIEXPORT jobject JNICALL Java_vorlat_vorlatorvik_BitmapDrawableManager_loadBitmap(JNIEnv* env, jobject,
                                                                                              jobject javaStream)
{
    return Jni::guarded([&] {
        JniInputStream stream(env, javaStream);
        const auto image = Image::createImage(&stream, Image::ImageFormat::PNG);
        // release() gives up the local reference, so that it is still valid when Java receives it.
        return image && image->getBitsPerPixel() == Image::RGBA_BITS ? bitmapRecordOf(*image).release() : nullptr;
    });
}
