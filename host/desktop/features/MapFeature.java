package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.awt.Color;
import java.awt.geom.Point2D;
import java.awt.image.BufferedImage;
import java.io.UncheckedIOException;
import java.util.Arrays;
import java.util.List;
import java.util.function.Consumer;
import phone.Phone;
import service.town.Point;
import service.town.Town;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.location.LocationManager;
import vorlat.vorlatorvik.location.MyLocationOverlay;

/**
 * The map itself: moving about, its layers, tilt, night and the user's position. Night is shown only on a layer whose
 * description allows it; a photograph keeps its colours.
 */
final class MapFeature implements Feature, MapListener {
    private static final String[] LAYER_NAMES = {"Map", "Satellite", "Hybrid"};
    private static final int HYBRID = 2;
    /** How much the brightness of a layer may differ between two looks at the same place. */
    private static final double SAME_BRIGHTNESS = 0.03;
    private static final Point USER = Town.get().nearestJunction(new Point(260, -140)).position();
    private static final double USER_SPEED = 9;
    private static final double USER_COURSE = 60;

    private final Demo demo;
    private boolean turnsWithUser;
    /** The map keeps the user in its middle. */
    private boolean onUser;
    /** The user is told how precisely the GPS found them. */
    private boolean awaitsFix;
    private boolean wantsNight;

    MapFeature(Demo demo) {
        this.demo = demo;
        // Night may have been left on when the application last closed, on whatever layer.
        wantsNight = OrvikSettings.load().nightMode == OrvikSettings.NIGHT_ALWAYS;
        // The drawn map has night colours, while the start-up reply that tells of the others comes later.
        if (wantsNight && OrvikSettings.load().rasterMode != OrvikSettings.RASTER_MAP)
            applyNight();
        // A photograph is shown by day, but the engine keeps the user's night for the drawn map.
        demo.beforeClose(() -> {
            if (wantsNight)
                changeSettings(settings -> settings.nightMode = OrvikSettings.NIGHT_ALWAYS);
        });
        UserMarker.showOn(demo.map, this::onFix);
        demo.map.addListener(this);
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Zoom in", "Zooms in a step about the middle of the map (also the + key)",
                               demo.map::doZoomIn),
                new Button("Zoom out", "Zooms out a step (also the - key)", demo.map::doZoomOut),
                new Button("North up", "Turns the map back to north up", demo.map::setNorth),
                new Button("Tilt", "Tilts the map into perspective, or back flat", this::toggleTilt),
                new Button("Night", "Switches the map's night colours on or off", () -> setNight(!wantsNight)),
                new Button("Next layer", "Shows the next layer: the map, the satellite photograph, or both",
                        this::showNextLayer),
                new Button("Find me", "Has the GPS find you and centres the map on you; again to turn with you",
                        this::findUser));
    }

    @Override
    public void putAway() {
        wantsNight = false;
        changeSettings(settings -> {
            settings.camera2D = true;
            settings.nightMode = OrvikSettings.NIGHT_NEVER;
            settings.rasterMode = OrvikSettings.RASTER_MAP;
        });
    }

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("map", this::browse), Stop.withPicture("tilt", this::tilt, this::level),
                Stop.withPicture("night", this::turnToNight, this::backToDay),
                Stop.withPicture("position", this::showPosition));
    }

    @Override
    public void onRotateModeChanged(int mode) {
        if (turnsWithUser == (mode != 0))
            return;
        turnsWithUser = mode != 0;
        demo.say(turnsWithUser ? "the map turns with you until you press Find me again" : "the map no longer turns");
    }

    private void onFix(LocationManager.Fix fix) {
        if (!awaitsFix || fix.accuracy() < 0)
            return;
        awaitsFix = false;
        demo.say("you are in the middle of the map, found to " + Math.round(fix.accuracy()) + " m");
    }

    /** A map moved away from the user finds them anew at the next press. */
    @Override
    public void onCenterStateChanged(boolean centered) {
        onUser &= centered;
    }

    private void toggleTilt() {
        changeSettings(settings -> settings.camera2D ^= true);
        demo.say(OrvikSettings.load().camera2D ? "flat" : "tilted");
    }

    private void showNextLayer() {
        showLayer((OrvikSettings.load().rasterMode + 1) % LAYER_NAMES.length);
    }

    private void showLayer(int rasterMode) {
        changeSettings(settings -> settings.rasterMode = rasterMode);
        applyNight();
        if (!wantsNight)
            demo.say(LAYER_NAMES[rasterMode]);
        else
            demo.say(LAYER_NAMES[rasterMode] + (allowsNight() ? ", at night" : ", by day: it has no night colours"));
    }

    private void findUser() {
        Demo.reportFix(USER, USER_SPEED, USER_COURSE);
        if (onUser) {
            Phone.post(demo.map::findMe);
            return;
        }
        demo.say("finding you");
        onUser = true;
        awaitsFix = true;
        Phone.post(demo.map::findMe);
    }

    private void setNight(boolean night) {
        wantsNight = night;
        applyNight();
        if (!night)
            demo.say("day");
        else
            demo.say(allowsNight() ? "night" : "night, once a layer allows it: this one has no night colours");
    }

    private void applyNight() {
        boolean night = wantsNight && allowsNight();
        changeSettings(settings -> settings.nightMode = night ? OrvikSettings.NIGHT_ALWAYS : OrvikSettings.NIGHT_NEVER);
    }

    /**
     * A change that cannot be saved is in force all the same, and the engine writes it with the next save that
     * succeeds; the user hears which.
     */
    private void changeSettings(Consumer<OrvikSettings> change) {
        try {
            OrvikSettings.change(change);
        } catch (UncheckedIOException notSaved) {
            demo.say(notSaved.getCause().getMessage()
                     + " now: the change is in force, and is kept once there is room to save the settings");
        }
    }

    /** As the start-up reply describes the layer that is shown; a layer that it does not list keeps the day. */
    private boolean allowsNight() {
        int shown = OrvikSettings.load().rasterMode + 1;
        return demo.map.layers().stream().anyMatch(layer -> layer.id() == shown && layer.allowsNightMode());
    }

    private void browse() {
        setNight(false);
        demo.map.setJamsVisible(false);
        Phone.settle();
        demo.fingers.drag(200, 400, 260, 360);
        Demo.check(!MapModel.position().equals(Demo.worldOf(Point.CENTRE)), "a drag to move the map");
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        Phone.settle();
        Demo.check(Arrays.stream(pixels()).distinct().count() > 100, "a picture of the town");
        demo.say(Town.NAME + " at zoom " + Math.round(demo.map.getZoomCurrent()));
    }

    private void tilt() {
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM + 1);
        changeSettings(settings -> settings.camera2D = false);
        demo.fingers.rotate(demo.view.width() / 2F, demo.view.height() / 2F, 30);
        Phone.settle();
        Demo.check(groundAcross(0) > 1.2 * groundAcross(demo.view.height() - 1), "more ground at the top of the view");
        Demo.check(demo.map.getBearing() != 0, "two fingers to turn the map");
        demo.say("bearing " + Math.round(demo.map.getBearing()));
    }

    private void level() {
        changeSettings(settings -> settings.camera2D = true);
        demo.map.setNorth();
        Phone.settle();
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
    }

    /** The drawn map turns dark, and the hybrid layer's photograph keeps its colours. */
    private void turnToNight() {
        showLayer(HYBRID);
        Phone.settle();
        double hybridByDay = brightness();
        showLayer(0);
        Phone.settle();
        double byDay = brightness();

        setNight(true);
        Phone.settle();
        double atNight = brightness();
        Demo.check(atNight < byDay / 2, "a dark map");
        showLayer(HYBRID);
        Phone.settle();
        Demo.check(Math.abs(brightness() - hybridByDay) < SAME_BRIGHTNESS, "the photograph in its own colours");
        showLayer(0);
        Phone.settle();
        demo.say("brightness " + Math.round(100 * atNight) + " %, by day " + Math.round(100 * byDay) + " %");
    }

    private void backToDay() {
        setNight(false);
        showLayer(0);
    }

    private void showPosition() {
        findUser();
        Phone.settle();
        Point2D shown = demo.map.toScreen(Demo.worldOf(USER));
        Demo.check(shown.distance(demo.view.width() / 2.0, demo.view.height() / 2.0) < 4, "the user in the middle");
        int middle = demo.view.picture().getRGB((int) shown.getX(), (int) shown.getY());
        Demo.check(middle == MyLocationOverlay.ARROW_COLOUR, "the arrow there");
        demo.say("to " + Math.round(LocationManager.lastFix().accuracy()) + " m");
    }

    /** The metres of ground along a row of the screen. */
    private double groundAcross(int row) {
        return Demo.placeOf(demo.map.toWorld(0, row))
                .distanceTo(Demo.placeOf(demo.map.toWorld(demo.view.width(), row)));
    }

    private double brightness() {
        return Arrays.stream(pixels()).map(rgb -> new Color(rgb).getGreen()).average().orElseThrow() / 255;
    }

    private int[] pixels() {
        BufferedImage picture = demo.view.picture();
        return picture.getRGB(0, 0, picture.getWidth(), picture.getHeight(), null, 0, picture.getWidth());
    }
}
