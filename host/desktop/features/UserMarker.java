package desktop.features;

import desktop.Demo;
import java.awt.geom.Point2D;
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
    private LocationManager.Fix fix;
    private boolean mapTurns;

    private UserMarker(long arrow) {
        this.arrow = arrow;
    }

    static void showOn(MapController map) {
        UserMarker marker = new UserMarker(map.cache(MyLocationOverlay.arrow()));
        map.addOverlay(marker);
        map.addListener(marker);
        new LocationManager(marker).doStart();
    }

    @Override
    public void onFix(LocationManager.Fix latest) {
        fix = latest;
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
