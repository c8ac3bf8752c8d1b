package desktop.features;

import java.awt.Color;
import java.awt.geom.Point2D;
import java.util.List;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.Overlay;
import vorlat.vorlatorvik.WorldPoint;

/** Marks where the shown route starts, green, and where it ends, red. Main thread only; it lives as long as the map. */
public final class RouteMarkers implements Overlay {
    public static final Color START_COLOUR = new Color(0x2E9E3F);
    public static final Color FINISH_COLOUR = new Color(0xD8352A);

    private static final int RADIUS = 10;

    private final long start;
    private final long finish;
    private List<WorldPoint> ends = List.of();

    RouteMarkers(MapController map) {
        start = map.cache(Pin.picture(RADIUS, START_COLOUR));
        finish = map.cache(Pin.picture(RADIUS, FINISH_COLOUR));
        map.addOverlay(this);
    }

    /** The first and the last point of a route, or none. */
    void show(List<WorldPoint> startAndFinish) {
        ends = startAndFinish;
    }

    @Override
    public void paint(MapController map) {
        for (int i = 0; i < ends.size(); i++) {
            Point2D.Float at = map.toScreen(ends.get(i));
            map.draw(i == 0 ? start : finish, at.x - RADIUS, at.y - RADIUS, at.x + RADIUS, at.y + RADIUS);
        }
    }
}
