#include "android/map/MapAccess.h"
#include "common/ext/orvik/routing/RouteOverlayController.h"
#include "common/src/location/LocationManager.h"
#include "common/src/statistics/feedback/RouteFeedbackRequest.h"

namespace {

using Statistics::Feedback::FeedbackType;
using Statistics::Feedback::RouteFeedbackRequest;

/// Has at most one report in flight: the next cancels it, and its listener is then never called.
class RouteFeedbackSender final : public Util::Singleton<RouteFeedbackSender> {
public:
    void send(const vboost::shared_ptr<RouteFeedbackRequest>& request, jobject listener)
    {
        request_.cancel();
        listener_ = Jni::GlobalRef<>(listener);
        request->setCompletion([this](bool success) { onSendFeedbackDone(success); });
        request_.submit(request);
    }

private:
    void onSendFeedbackDone(bool success)
    {
        // A report that failed for lack of a network would be sent when that returns, if it were still held.
        request_.onFinished();
        Jni::call(listener_.local(), "onSendFeedbackDone", "(Z)V", success);
    }

    Jni::GlobalRef<> listener_;
    Network::NetworkTaskHolder request_;
};

Vertex2i userLocationOr(const Vertex2i& fallback)
{
    const Location::Location fix = Location::LocationManager::getInstance()->getLastLocation();
    return fix.isUsable() ? Vertex2i{fix.worldX, fix.worldY} : fallback;
}

/// Empty without a map or a route.
std::vector<Vertex2i> activeRoutePoints()
{
    const auto route = WayvexView::map ? WayvexView::map->getRouteController()->getActiveRoute() : nullptr;
    return route ? route->getAllXYPoints() : std::vector<Vertex2i>();
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_vorlat_vorlatmaps_routes_dialogs_RouteErrorDialog_doSendFeedback(
    JNIEnv* env, jclass, jint kind, jstring comment, jlong x, jlong y, jobject listener)
{
    withApp([&](WayvexApp&) {
        const Vertex2i point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
        const auto request = vboost::make_shared<RouteFeedbackRequest>(
            FeedbackType{kind}, Jni::toUtf8(env, comment), point, userLocationOr(point), activeRoutePoints());
        RouteFeedbackSender::getInstance()->send(request, listener);
    });
}
