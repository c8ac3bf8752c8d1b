/*
 * Lets Java ask for the address at a point and hear the answer on a listener. nativeInit wraps the
 * listener in a handler, puts it in a holder and gives Java the holder's handle;
 * nativeSearchAddress passes that handler along with the point. The answer comes back through one
 * of the handler's three callbacks, a found address as a byte buffer. nativeDestroy must be the
 * last call made with a handle.
 */
#include "android/bridge/ByteBufferOutputStream.h"
#include "android/bridge/JniUtils.h"
#include "android/search/AndroidLayerRequestStringProvider.h"
#include "android/search/HandlerHolder.h"
#include "search/ReverseGeoCoder.h"

namespace {

// The order of these writes is the record's layout, since the fields carry no names: Java has to
// read title, subtitle, kind, zoom and point in the same order.
void writeAddressRecord(IO::OutputStream& out, const Annotation::AddressAnnotation& address)
{
    out.writeString(address.getTitle());
    out.writeString(address.getSubtitle());
    out.writeString(address.getKind());
    out.writeInt(static_cast<int32_t>(address.getZoomId()));
    Annotation::writePoint(out, address.getPosition());
}

class AndroidReverseGeoCodeResultHandler final : public GeoSearch::ReverseGeoCodeResultHandler {
public:
    // All three methods are looked up when the handler is made, so the listener's class must have
    // each of them with exactly these signatures, even one that is never called.
    explicit AndroidReverseGeoCodeResultHandler(jobject listener)
        : listener_(listener)
        , onError_(Jni::methodOf(listener, "onError", "()V"))
        , onAddressNotFound_(Jni::methodOf(listener, "onAddressNotFound", "()V"))
        , onAddressFound_(Jni::methodOf(listener, "onAddressFound", "(Ljava/nio/ByteBuffer;)V"))
    {}

    void onError() override { Jni::call(listener_, onError_); }
    void onAddressNotFound() override { Jni::call(listener_, onAddressNotFound_); }

    void onAddressFound(vboost::shared_ptr<const Annotation::AddressAnnotation> address) override
    {
        // The address must not be null, as it is dereferenced to fill the record.
        Jni::call(listener_, onAddressFound_, recordForJava([&](auto& out) { writeAddressRecord(out, *address); }));
    }

private:
    // Global, because the local reference passed to nativeInit ends with that call, while answers
    // come later.
    Jni::GlobalRef<> listener_;
    jmethodID onError_;
    jmethodID onAddressNotFound_;
    jmethodID onAddressFound_;
};

using ReverseGeoCoderHolder = HandlerHolder<AndroidReverseGeoCodeResultHandler>;

} // namespace

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_vorlatmaps_search_protocol_ReverseGeoCoder_nativeInit(JNIEnv* env,
                                                                                                     jobject,
                                                                                                     jobject listener)
{
    return newHolderOnCallingThread<ReverseGeoCoderHolder>(env, listener, "ReverseGeoCoder");
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReverseGeoCoder_nativeDestroy(JNIEnv*, jobject,
                                                                                                       jlong handle)
{
    JniUtils::withHandle<ReverseGeoCoderHolder>(handle, [](const auto& holder) { holder.destroyLater(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_search_protocol_ReverseGeoCoder_nativeSearchAddress(
    JNIEnv*, jobject, jlong handle, jfloat latitude, jfloat longitude)
{
    JniUtils::withHandle<ReverseGeoCoderHolder>(handle, [&](const auto& holder) {
        // Java's floats bound the precision: from 128 degrees up, neighbouring values lie 2^-16
        // degrees apart, about 1.7 m at the equator.
        GeoSearch::ReverseGeoCoder::searchAddress({latitude, longitude}, AndroidLayerRequestStringProvider::get(),
                                                  holder.handler);
    });
}
