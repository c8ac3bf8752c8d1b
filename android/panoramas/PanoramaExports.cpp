#include "android/bridge/JniUtils.h"
#include "android/map/MapAccess.h"
#include "common/src/io/InputStream.h"
#include "panoramas/StreetApplication.h"
#include "panoramas/data/BalloonService.h"

namespace {

using StreetView::BalloonService;

/// Hands the balloon service's answers to a Java `StreetViewService`.
class AndroidSTVBallonService final : public BalloonService::Listener {
public:
    explicit AndroidSTVBallonService(jobject service) : service_(service) {}

    void onNodeIdReady(vboost::shared_ptr<StreetView::NodeIdData> data, BalloonService::RequestId id, bool ok) override
    {
        const auto answer = [&](const StreetView::NodeIdData& found, const auto& nodeId) {
            Jni::call(service_, "nodeIdReady", "(DDDDDLjava/lang/String;J)V", jdouble{found.requested.lat},
                      jdouble{found.requested.lon}, jdouble{found.node.lat}, jdouble{found.node.lon},
                      jdouble{found.direction}, nodeId, jlong{id});
        };
        if (ok)
            answer(*data, data->id);
        else
            answer({.requested = {-1, -1}, .node = {-1, -1}, .direction = -1}, nullptr);
    }

    void onBalloonImageReady(vboost::shared_ptr<IO::InputStream> image, BalloonService::RequestId id, bool ok) override
    {
        const std::optional<IO::Bytes> bytes = ok ? image->readAll() : std::nullopt;
        Jni::call(service_, "nodeImageReady", "([BJ)V",
                  bytes ? JniUtils::createJByteArray(*bytes) : Jni::LocalRef<jbyteArray>(), jlong{id});
    }

private:
    Jni::GlobalRef<> service_;
};

/// The only owner: the balloon service holds its listeners weakly, so a new one replaces the one before.
vboost::shared_ptr<AndroidSTVBallonService> currentListener;

} // namespace

extern "C" JNIEXPORT void JNICALL Java_vorlat_streetview_StreetViewService_nativeInit(JNIEnv*, jobject self)
{
    withApp([&](WayvexApp& app) {
        currentListener = vboost::make_shared<AndroidSTVBallonService>(self);
        app.getBalloonService().listeners.addOnce(currentListener);
    });
}

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_streetview_StreetViewService_requestNodeIdByLocation(JNIEnv*, jobject,
                                                                                                    jdouble lat,
                                                                                                    jdouble lon)
{
    return withApp([&](WayvexApp& app) {
        return app.getBalloonService().requestNodeIdByLocation(
            {.lat = static_cast<float>(lat), .lon = static_cast<float>(lon)});
    });
}

extern "C" JNIEXPORT jlong JNICALL Java_vorlat_streetview_StreetViewService_requestBallonImageByNodeId(JNIEnv* env,
                                                                                                       jobject,
                                                                                                       jstring nodeId)
{
    return withApp(
        [&](WayvexApp& app) { return app.getBalloonService().requestBallonImageByNodeId(Jni::toUtf8(env, nodeId)); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_streetview_StreetViewService_cancelRequestNative(JNIEnv*, jobject,
                                                                                               jlong id)
{
    withApp([&](WayvexApp& app) { app.getBalloonService().cancelRequest(id); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_streetview_STVActivity_setupLatLonDirection(JNIEnv*, jclass, jdouble lat,
                                                                                          jdouble lon,
                                                                                          jdouble direction)
{
    if (auto* street = StreetView::StreetApplication::get())
        street->setupStartPointAndDirection(static_cast<float>(lat), static_cast<float>(lon),
                                            static_cast<float>(direction));
}
