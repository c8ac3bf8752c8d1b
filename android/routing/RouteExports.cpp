#include "android/bridge/JniInputStream.h"
#include "android/map/AndroidController.h"
#include "android/map/MapAccess.h"
#include "android/routing/AndroidRouteListeners.h"
#include "common/ext/orvik/routing/RouteOverlayController.h"

namespace {

using Maps::MapController;
using Orvik::Routing::RouteController;

/// What Java passes to `checkRoutingPossibility`.
enum RoutingKind : jint { KIND_VEHICLE = 1, KIND_PUBLIC_TRANSPORT = 2 };

/// The controller is held across the body, because a callback into Java may close the map.
template <class Body>
auto withRoutes(Body&& body)
{
    using Result = std::invoke_result_t<Body, RouteController&>;
    return withMap([&](MapController& map) {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what holds the controller
        const auto routes = map.getRouteController();
        return routes ? body(*routes) : Result();
    });
}

/// Without a map the text is empty, not null.
template <class Body>
jstring routesText(JNIEnv* env, Body&& body)
{
    return Jni::guarded([&] { return Jni::toJava(env, withRoutes(body)).release(); });
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doStartRouting(JNIEnv* env, jobject,
                                                                                                   jstring directory)
{
    withRoutes([&](RouteController& routes) {
        if (const auto controller = AndroidController::get())
            routes.startRouting(controller->getRouteEventHandler(), Jni::toUtf8(env, directory));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doStopRouting(JNIEnv*, jobject)
{
    withRoutes([](RouteController& routes) { routes.stopRouting(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doBuildRoute(JNIEnv* env, jobject,
                                                                                                 jobject buffer)
{
    withRoutes([&](RouteController& routes) {
        RecordFromJava record(env, buffer);
        auto params = vboost::make_shared<Orvik::Routing::RouteBuildParams>();
        params->readFromStream(record);
        routes.buildRoute(std::move(params));
    });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doRebuildRoute(JNIEnv*, jobject,
                                                                                                   jfloat lat,
                                                                                                   jfloat lon)
{
    withRoutes([&](RouteController& routes) { routes.rebuildRouteFromSelfLocation({lat, lon}); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doCancel(JNIEnv*, jobject)
{
    withRoutes([](RouteController& routes) { routes.cancel(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doRestoreRoutes(JNIEnv*, jobject)
{
    withRoutes([](RouteController& routes) { routes.restoreRoutes(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doResetRoute(JNIEnv*, jobject)
{
    withRoutes([](RouteController& routes) { routes.resetRoute(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doSetActiveRoute(JNIEnv*, jobject,
                                                                                                     jint index)
{
    withRoutes([&](RouteController& routes) { routes.setActiveRoute(static_cast<unsigned>(index)); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doSetVisible(JNIEnv*, jobject,
                                                                                                 jboolean visible)
{
    withRoutes([&](RouteController& routes) { routes.setVisible(visible); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doStartAssisting(JNIEnv*, jobject)
{
    withRoutes([](RouteController& routes) { routes.startAssisting(); });
}

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doStopAssisting(JNIEnv*, jobject)
{
    withRoutes([](RouteController& routes) { routes.stopAssisting(); });
}

extern "C" JNIEXPORT void JNICALL
Java_vorlat_vorlatorvik_map_route_RouteController_onAutoRerouteSettingChanged(JNIEnv*, jobject, jboolean on)
{
    withRoutes([&](RouteController& routes) { routes.getAutoRouterTuner()->onAutoRerouteSettingChanged(on); });
}

extern "C" JNIEXPORT void JNICALL
Java_vorlat_vorlatorvik_map_route_RouteController_onMapRotationSettingChanged(JNIEnv*, jobject, jboolean on)
{
    withRoutes([&](RouteController& routes) { routes.getAutoRouterTuner()->onMapRotationSettingChanged(on); });
}

extern "C" JNIEXPORT void JNICALL
Java_vorlat_vorlatorvik_map_route_RouteController_onAutoZoomSettingChanged(JNIEnv*, jobject, jboolean on)
{
    withRoutes([&](RouteController& routes) { routes.getAutoRouterTuner()->onAutoZoomSettingChanged(on); });
}

extern "C" JNIEXPORT jstring JNICALL Java_vorlat_vorlatorvik_map_route_RouteController_doGetRoutePoints(JNIEnv* env,
                                                                                                        jobject,
                                                                                                        jint index)
{
    return routesText(env,
                      [&](RouteController& routes) { return routes.getRoutePoints(static_cast<unsigned>(index)); });
}

extern "C" JNIEXPORT jstring JNICALL
Java_vorlat_vorlatorvik_map_route_RouteController_doGetCurrentAddressForActiveRoute(JNIEnv* env, jobject, jfloat lat,
                                                                                    jfloat lon)
{
    return routesText(env, [&](RouteController& routes) {
        const auto segment = routes.getNearestActiveRouteSegment({lat, lon});
        return segment ? segment->getStreet() : std::string();
    });
}

extern "C" JNIEXPORT jboolean JNICALL
Java_vorlat_vorlatorvik_map_route_RouteOverlay_checkRoutingPossibility(JNIEnv*, jobject, jint x, jint y, jint kind)
{
    if (kind != KIND_VEHICLE && kind != KIND_PUBLIC_TRANSPORT)
        return false;
    const auto feature = kind == KIND_VEHICLE ? MetaData::FEATURE_ROUTING : MetaData::FEATURE_ROUTING_PUBLIC_TRANSPORT;
    return withMap([&](MapController& map) { return map.isFeatureAvailable(feature, {x, y}); });
}

extern "C" JNIEXPORT jboolean JNICALL Java_vorlat_vorlatorvik_MapController_doIsRouteGuidanceEnabled(JNIEnv*, jobject,
                                                                                                     jint x, jint y)
{
    return withMap([&](MapController& map) { return Orvik::Routing::isRouteGuidanceEnabled(map, {x, y}); });
}
