package vorlat.vorlatorvik;

import android.graphics.Bitmap;
import java.awt.geom.Point2D;
import java.nio.ByteBuffer;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CopyOnWriteArrayList;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordReader;
import vorlat.core.RecordWriter;
import vorlat.vorlatorvik.map.route.RouteSet;

/**
 * Steers the map and hears from it. Made before the map's job starts. Coordinates are those of {@link WorldPoint}
 * unless they are named as screen pixels. Main thread only.
 */
public final class MapController {
    public interface CacheSizeCallback {
        @CalledByEngine
        void onCacheSizeCalculated(long bytes);
    }

    public interface CacheClearedCallback {
        @CalledByEngine
        void onCacheCleared();
    }

    private static final Overlay NOBODY = new Overlay() {};

    private final List<MapListener> listeners = new CopyOnWriteArrayList<>();
    private final List<Overlay> overlays = new CopyOnWriteArrayList<>();
    private final WorldPoint defaultPosition;
    private final float defaultZoom;
    private Overlay touched = NOBODY;

    /** The map opens there until it has saved a position of its own. */
    public MapController(WorldPoint defaultPosition, float defaultZoom) {
        this.defaultPosition = defaultPosition;
        this.defaultZoom = defaultZoom;
    }

    /** Makes this the object that the engine calls; once for each start of the map's job. */
    public native long nativeInit();

    public native void doSetEnabled(boolean takesTouches);
    public native boolean isJamsVisible();
    public native void setJamsVisible(boolean visible);
    public native String getVoiceASR();
    public native boolean doIsRouteGuidanceEnabled(int x, int y);
    public native void doCalcCacheSize(CacheSizeCallback callback);
    public native void doClearCache(CacheClearedCallback callback);
    public native ByteBuffer doGetCurrentMapLayers();
    public native void doSetExtraStartupParams(ByteBuffer pairs);

    public native float getBearing();
    public native void setNorth();
    public native void findMe();
    public native void setAutoScroll(boolean followsUser);
    public native void doNotScrollToMyLocationAtStart();
    public native void onBottomViewAppead(int height, boolean animated);
    public native void onBottomViewDisappear();

    public native float getZoomCurrent();
    public native void setZoomCurrent(float zoom);
    public native void doZoomIn();
    public native void doZoomOut();
    public native void doZoomIn(int x, int y);
    public native void doZoomOut(int x, int y);

    public native void setPositionAnimationTo(int x, int y);
    public native void setPositionAnimationTo(int x, int y, float zoom);
    public native void setPositionNoAnimationTo(int x, int y);
    public native void setPositionNoAnimationTo(int x, int y, float zoom);
    public native void showRegion(int x1, int x2, int y1, int y2);

    public native void getScreenPoint(int x, int y, float[] screen);
    public native void get23Point(int screenX, int screenY, int[] world);
    public native void get23PointZoom(int screenX, int screenY, int[] world, float zoom);

    /** Keeps RGBA pixels for drawing and returns their key, or -1. {@link #shutdown} drops them. */
    public native long cache(ByteBuffer pixels, int width, int height, boolean smooth);
    public native void shutdown(long key);

    /** The corners are in screen pixels. */
    public native void draw(long key, float left, float top, float right, float bottom);
    public native void drawBearing(long key, float left, float top, float right, float bottom, float degrees);

    public long cache(Bitmap bitmap) {
        return cache(bitmap.toDirectBuffer(), bitmap.getWidth(), bitmap.getHeight(), true);
    }

    public Point2D.Float toScreen(WorldPoint point) {
        float[] screen = new float[2];
        getScreenPoint(point.x(), point.y(), screen);
        return new Point2D.Float(screen[0], screen[1]);
    }

    public WorldPoint toWorld(int screenX, int screenY) {
        int[] world = new int[2];
        get23Point(screenX, screenY, world);
        return new WorldPoint(world[0], world[1]);
    }

    public List<MapLayer> layers() {
        return RecordReader.readWhole(doGetCurrentMapLayers(), in -> in.readList(MapLayer::read));
    }

    public void setExtraStartupParams(Map<String, String> params) {
        RecordWriter out = new RecordWriter();
        out.writeList(params.entrySet(), param -> out.writeString(param.getKey()).writeString(param.getValue()));
        doSetExtraStartupParams(out.toBuffer());
    }

    public void addListener(MapListener listener) {
        listeners.add(listener);
    }

    public void removeListener(MapListener listener) {
        listeners.remove(listener);
    }

    /** The latest is drawn on top. */
    public void addOverlay(Overlay overlay) {
        overlays.add(overlay);
        MapView.doNotifyRepaint();
    }

    public void removeOverlay(Overlay overlay) {
        overlays.remove(overlay);
        MapView.doNotifyRepaint();
    }

    // The engine calls the rest by name.

    @CalledByEngine
    private ByteBuffer getDefaultMapPositionAndZoom() {
        return new RecordWriter()
                .writeInt(defaultPosition.x())
                .writeInt(defaultPosition.y())
                .writeFloat(defaultZoom)
                .toBuffer();
    }

    @CalledByEngine
    private void onNativeViewInited() {
        listeners.forEach(MapListener::onViewInited);
    }

    @CalledByEngine
    private void onNativeViewShutdown() {
        listeners.forEach(MapListener::onViewShutdown);
    }

    @CalledByEngine
    private void onStartupReady(byte[] reply) {
        listeners.forEach(listener -> listener.onStartupReady(reply));
    }

    @CalledByEngine
    private void onMapEvent(int event, float x, float y) {
        listeners.forEach(listener -> listener.onMapEvent(event, x, y));
    }

    @CalledByEngine
    private void onCameraCenterStateChanged(boolean centered) {
        listeners.forEach(listener -> listener.onCenterStateChanged(centered));
    }

    @CalledByEngine
    private void onCameraRotateModeChanged(int mode) {
        listeners.forEach(listener -> listener.onRotateModeChanged(mode));
    }

    @CalledByEngine
    private void onCameraAzimuthChanged(float degrees) {
        listeners.forEach(listener -> listener.onAzimuthChanged(degrees));
    }

    @CalledByEngine
    private void hideBalloon() {
        listeners.forEach(MapListener::onHideBalloon);
    }

    @CalledByEngine
    private void onInformerChanged(boolean available, int colour, int level) {
        listeners.forEach(listener -> listener.onInformerChanged(available, colour, level));
    }

    @CalledByEngine
    private void onRouteRequestFinished(ByteBuffer routes, ByteBuffer parameters) {
        RouteSet set = RouteSet.read(routes, parameters);
        listeners.forEach(listener -> listener.onRoutesBuilt(set));
    }

    @CalledByEngine
    private void onRouteRestored(ByteBuffer routes, ByteBuffer parameters) {
        RouteSet set = RouteSet.read(routes, parameters);
        listeners.forEach(listener -> listener.onRoutesRestored(set));
    }

    @CalledByEngine
    private void onRouteRequestFailed(int error) {
        listeners.forEach(listener -> listener.onRouteRequestFailed(error));
    }

    @CalledByEngine
    private boolean onRouteHasReachedDestination() {
        return listeners.stream().anyMatch(MapListener::onDestinationReached);
    }

    @CalledByEngine
    private Object getRenderList() {
        return overlays.isEmpty() ? null : overlays.toArray(Overlay[] ::new);
    }

    @CalledByEngine
    private void paintRenderList(Object list) {
        for (Overlay overlay : (Overlay[]) list)
            overlay.paint(this);
    }

    @CalledByEngine
    private boolean onDown(float x, float y) {
        touched = NOBODY;
        for (int i = overlays.size() - 1; i >= 0 && touched == NOBODY; i--) {
            Overlay overlay = overlays.get(i);
            if (overlay.onDown(x, y))
                touched = overlay;
        }
        return touched != NOBODY;
    }

    @CalledByEngine
    private boolean onScroll(float dx, float dy, float x, float y) {
        return touched.onScroll(dx, dy, x, y);
    }

    @CalledByEngine
    private boolean onUp(float x, float y) {
        return touched.onUp(x, y);
    }

    @CalledByEngine
    private boolean onSingleTapUp(float x, float y) {
        return touched.onSingleTapUp(x, y);
    }

    @CalledByEngine
    private boolean onDoubleTap(float x, float y) {
        return touched.onDoubleTap(x, y);
    }

    @CalledByEngine
    private boolean onLongPress(float x, float y) {
        return touched.onLongPress(x, y);
    }
}
