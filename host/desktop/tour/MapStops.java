package desktop.tour;

import desktop.Demo;
import desktop.features.MapFeature;
import java.awt.Color;
import java.awt.geom.Point2D;
import java.util.Arrays;
import java.util.List;
import phone.Phone;
import service.town.Point;
import service.town.Town;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.location.LocationManager;
import vorlat.vorlatorvik.location.MyLocationOverlay;

/** Moving about the town, a tilted view, the night, and the user's position. */
record MapStops(Demo demo, MapFeature feature) implements FeatureStops {
    /** How much the brightness of a layer may differ between two looks at the same place. */
    private static final double SAME_BRIGHTNESS = 0.03;

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("map", this::browse), Stop.withPicture("tilt", this::tilt, this::level),
                Stop.withPicture("night", this::turnToNight, this::backToDay),
                Stop.withPicture("position", this::showPosition));
    }

    private void browse() {
        feature.setNight(false);
        demo.map.setJamsVisible(false);
        Phone.settle();
        demo.fingers.drag(200, 400, 260, 360);
        Demo.check(!MapModel.position().equals(Demo.worldOf(Point.CENTRE)), "a drag to move the map");
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        Phone.settle();
        Demo.check(Arrays.stream(Picture.pixels(demo)).distinct().count() > 100, "a picture of the town");
        demo.say(Town.NAME + " at zoom " + Math.round(demo.map.getZoomCurrent()));
    }

    private void tilt() {
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM + 1);
        OrvikSettings.change(settings -> settings.camera2D = false);
        demo.fingers.rotate(demo.view.width() / 2F, demo.view.height() / 2F, 30);
        Phone.settle();
        Demo.check(groundAcross(0) > 1.2 * groundAcross(demo.view.height() - 1), "more ground at the top of the view");
        Demo.check(demo.map.getBearing() != 0, "two fingers to turn the map");
        demo.say("bearing " + Math.round(demo.map.getBearing()));
    }

    private void level() {
        OrvikSettings.change(settings -> settings.camera2D = true);
        demo.map.setNorth();
        Phone.settle();
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
    }

    /** The drawn map turns dark, and the hybrid layer's photograph keeps its colours. */
    private void turnToNight() {
        feature.showLayer(OrvikSettings.RASTER_HYBRID);
        Phone.settle();
        double hybridByDay = brightness();
        feature.showLayer(OrvikSettings.RASTER_MAP);
        Phone.settle();
        double byDay = brightness();

        feature.setNight(true);
        Phone.settle();
        double atNight = brightness();
        Demo.check(atNight < byDay / 2, "a dark map");
        feature.showLayer(OrvikSettings.RASTER_HYBRID);
        Phone.settle();
        Demo.check(Math.abs(brightness() - hybridByDay) < SAME_BRIGHTNESS, "the photograph in its own colours");
        feature.showLayer(OrvikSettings.RASTER_MAP);
        Phone.settle();
        demo.say("brightness " + Math.round(100 * atNight) + " %, by day " + Math.round(100 * byDay) + " %");
    }

    private void backToDay() {
        feature.setNight(false);
        feature.showLayer(OrvikSettings.RASTER_MAP);
    }

    private void showPosition() {
        feature.findUser();
        Phone.settle();
        Point2D shown = demo.map.toScreen(Demo.worldOf(MapFeature.USER));
        Demo.check(shown.distance(demo.view.width() / 2.0, demo.view.height() / 2.0) < 4, "the user in the middle");
        Demo.check(Picture.colourAt(demo, MapFeature.USER) == MyLocationOverlay.ARROW_COLOUR, "the arrow there");
        demo.say("to " + Math.round(LocationManager.lastFix().accuracy()) + " m");
    }

    /** The metres of ground along a row of the screen. */
    private double groundAcross(int row) {
        return Demo.placeOf(demo.map.toWorld(0, row))
                .distanceTo(Demo.placeOf(demo.map.toWorld(demo.view.width(), row)));
    }

    private double brightness() {
        return Arrays.stream(Picture.pixels(demo)).map(rgb -> new Color(rgb).getGreen()).average().orElseThrow() / 255;
    }
}
