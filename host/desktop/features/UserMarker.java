package desktop.features;

import desktop.Demo;
import java.awt.geom.Point2D;
import java.util.function.Consumer;
import service.town.Point;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.Overlay;
import vorlat.vorlatorvik.location.LocationManager;
import vorlat.vorlatorvik.location.MyLocationOverlay;

/** Shows the user while the map stands still. When it turns with them, the engine draws the arrow itself. */
final class UserMarker implements Overlay, MapListener, LocationManager.Listener {
    private static final float RADIUS = MyLocationOverlay.SHOWN_SIZE / 2F;

    private final long arrow;
    private final Consumer<LocationManager.Fix> alsoTell;
    private LocationManager.Fix fix;
    private boolean mapTurns;

    private UserMarker(long arrow, Consumer<LocationManager.Fix> alsoTell) {
        this.arrow = arrow;
        this.alsoTell = alsoTell;
    }

    /** The engine has one listener for the fixes, so the marker hands each on. */
    static void showOn(MapController map, Consumer<LocationManager.Fix> alsoTell) {
        UserMarker marker = new UserMarker(map.cache(MyLocationOverlay.arrow()), alsoTell);
        map.addOverlay(marker);
        map.addListener(marker);
        new LocationManager(marker).doStart();
    }

    @Override
    public void onFix(LocationManager.Fix latest) {
        fix = latest;
        alsoTell.accept(latest);
    }

    @Override
    public void onRotateModeChanged(int mode) {
        mapTurns = mode != 0;
    }

    @Override
    public void paint(MapController map) {
        if (fix == null || fix.course() < 0 || mapTurns)
            return;
        Point2D.Float at = map.toScreen(Demo.worldOf(Point.ofLatLon(fix.latitude(), fix.longitude())));
        map.drawBearing(
                arrow, at.x - RADIUS, at.y - RADIUS, at.x + RADIUS, at.y + RADIUS, fix.course() - map.getBearing());
    }
}
