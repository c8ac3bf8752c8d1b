package vorlat.vorlatorvik;

import vorlat.vorlatorvik.map.route.RouteSet;

/** Follows the map. Called on the main thread. */
public interface MapListener {
    int SCROLL_BEGIN = 1;
    int SCROLL_END = 3;
    int SCALE_BEGIN = 4;
    int SCALE_END = 6;
    int ZOOM_BEGIN = 7;
    int ZOOM_END = 9;
    int LONG_PRESS = 10;

    default void onViewInited() {}
    default void onViewShutdown() {}

    /** The start-up reply as XML text, with a zero byte behind it. */
    default void onStartupReady(byte[] reply) {}

    default void onMapEvent(int event, float x, float y) {}

    /** Whether the camera stands on the user's position. */
    default void onCenterStateChanged(boolean centered) {}

    /** The mode is 0 while the map does not turn by itself, 1 by the compass and 2 by the course. */
    default void onRotateModeChanged(int mode) {}
    default void onAzimuthChanged(float degrees) {}

    /** A tap has met nothing, so an open balloon should close. */
    default void onHideBalloon() {}

    default void onInformerChanged(boolean available, int colour, int level) {}

    /** Only after a rebuild has the engine made one of them the active route. */
    default void onRoutesBuilt(RouteSet set) {}

    default void onRoutesRestored(RouteSet set) {}

    default void onRouteRequestFailed(int error) {}

    /** True ends guidance and drops the routes. Otherwise the engine asks again shortly. */
    default boolean onDestinationReached() {
        return false;
    }
}
