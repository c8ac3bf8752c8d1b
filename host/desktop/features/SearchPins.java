package desktop.features;

import desktop.Demo;
import java.awt.Color;
import java.awt.geom.Point2D;
import java.util.List;
import java.util.Optional;
import java.util.function.Consumer;
import vorlat.vorlatmaps.search.protocol.Organization;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.Overlay;

/** Marks the places that a search found on the map, and hands on the one whose pin is tapped. Main thread only. */
final class SearchPins implements Overlay, AutoCloseable {
    private static final int RADIUS = 12;
    private static final Color PURPLE = new Color(0x8E2FB8);

    private final Demo demo;
    private final List<Organization> places;
    private final Consumer<Organization> onTap;
    private final long picture;

    SearchPins(Demo demo, List<Organization> places, Consumer<Organization> onTap) {
        this.demo = demo;
        this.places = places;
        this.onTap = onTap;
        picture = demo.map.cache(Pin.picture(RADIUS, PURPLE));
        demo.map.addOverlay(this);
    }

    @Override
    public void paint(MapController map) {
        for (Organization place : places) {
            Point2D.Float at = map.toScreen(place.card().position());
            map.draw(picture, at.x - RADIUS, at.y - RADIUS, at.x + RADIUS, at.y + RADIUS);
        }
    }

    @Override
    public boolean onDown(float x, float y) {
        return placeAt(x, y).isPresent();
    }

    @Override
    public boolean onSingleTapUp(float x, float y) {
        placeAt(x, y).ifPresent(onTap);
        return true;
    }

    @Override
    public void close() {
        demo.map.removeOverlay(this);
        demo.map.shutdown(picture);
    }

    /** The pin drawn last is on top. */
    private Optional<Organization> placeAt(float x, float y) {
        return places.stream()
                .filter(place -> demo.map.toScreen(place.card().position()).distance(x, y) <= RADIUS)
                .reduce((below, above) -> above);
    }
}
