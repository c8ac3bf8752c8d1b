package desktop.features;

import android.os.Handler;
import desktop.Demo;
import desktop.Feature;
import java.io.UncheckedIOException;
import java.time.Duration;
import java.util.List;
import java.util.function.Consumer;
import phone.Clock;
import phone.Phone;
import phone.Radio;
import service.town.Point;
import service.town.Town;
import vorlat.vorlatorvik.MapListener;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.location.LocationManager;

/**
 * The map itself: moving about, its layers, tilt, night and the user's position. Night is shown only on a layer whose
 * description allows it; a photograph keeps its colours. Without a network a photograph shows only where it was seen
 * before, since the offline map holds the drawn map only, and the user is told so.
 */
public final class MapFeature implements Feature, MapListener {
    /** Where the GPS finds the user. */
    public static final Point USER = Town.get().nearestJunction(new Point(260, -140)).position();

    private static final String[] LAYER_NAMES = {"Map", "Satellite", "Hybrid"};
    private static final double USER_SPEED = 9;
    private static final double USER_COURSE = 60;

    /** Longer than the engine's step of zoom takes. */
    private static final Duration ZOOM_STEP_TIME = Duration.ofMillis(400);
    private static final float SAME_ZOOM = 0.01F;
    private static final String OFFLINE_PHOTOGRAPH =
            "without a network, %s shows only the photographs seen before: the offline map holds the drawn map only";

    private final Demo demo;
    private final Handler timers = new Handler();
    private boolean turnsWithUser;
    /** The map keeps the user in its middle. */
    private boolean onUser;
    /** The engine has brought the map to the user. */
    private boolean centred;
    /** The user is told how precisely the GPS found them. */
    private boolean awaitsFix;
    private boolean wantsNight;
    private final Consumer<Radio.Network> networkListener = this::onNetworkChanged;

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
        demo.beforeFit(this::onFit);
        Radio.NETWORK_CHANGES.add(networkListener);
        demo.beforeClose(() -> Radio.NETWORK_CHANGES.remove(networkListener));
        UserMarker.showOn(demo.map, this::onFix);
        demo.map.addListener(this);
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Zoom in", "Zooms in a step about the middle of the map (also the + key)",
                               () -> zoomBy(demo.map::doZoomIn)),
                new Button("Zoom out", "Zooms out a step (also the - key)", () -> zoomBy(demo.map::doZoomOut)),
                new Button("North up", "Turns the map back to north up", this::turnNorthUp),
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
        centred = centered;
        onUser &= centered;
    }

    /** The engine stops turning the map as it fits places into the view, and no longer keeps the user in the middle. */
    private void onFit() {
        if (onUser || turnsWithUser)
            demo.say("the map no longer follows you: press Find me to go back to you");
        onUser = false;
    }

    /** The step takes a moment, and the zoom that it reaches is told then. */
    private void zoomBy(Runnable step) {
        float before = demo.map.getZoomCurrent();
        step.run();
        timers.postAtTime(() -> {
            float after = demo.map.getZoomCurrent();
            if (Math.abs(after - before) < SAME_ZOOM)
                demo.say("zoom " + Math.round(after) + ": the map goes no further");
            else
                demo.say("zoom " + Math.round(after));
        }, Clock.elapsed() + ZOOM_STEP_TIME.toNanos());
    }

    private void turnNorthUp() {
        demo.map.setNorth();
        demo.say(turnsWithUser ? "north up, though the map turns with you again until you press Find me" : "north up");
    }

    private void toggleTilt() {
        changeSettings(settings -> settings.camera2D ^= true);
        demo.say(OrvikSettings.load().camera2D ? "flat" : "tilted");
    }

    private void showNextLayer() {
        showLayer((OrvikSettings.load().rasterMode + 1) % LAYER_NAMES.length);
    }

    /** One of the settings' raster modes. */
    public void showLayer(int rasterMode) {
        changeSettings(settings -> settings.rasterMode = rasterMode);
        applyNight();
        if (!wantsNight)
            demo.say(LAYER_NAMES[rasterMode]);
        else
            demo.say(LAYER_NAMES[rasterMode] + (allowsNight() ? ", at night" : ", by day: it has no night colours"));
        if (Demo.isOffline())
            tellPhotographsOffline();
    }

    private void onNetworkChanged(Radio.Network network) {
        if (network == Radio.Network.NONE)
            tellPhotographsOffline();
    }

    private void tellPhotographsOffline() {
        int shown = OrvikSettings.load().rasterMode;
        if (shown != OrvikSettings.RASTER_MAP)
            demo.say(String.format(OFFLINE_PHOTOGRAPH, LAYER_NAMES[shown]));
    }

    public void findUser() {
        Demo.reportFix(USER, USER_SPEED, USER_COURSE);
        // Only a map that stands on the user starts or stops turning, and tells of it; one still on its way goes on.
        if (onUser && centred) {
            Phone.post(demo.map::findMe);
            return;
        }
        demo.say("finding you");
        onUser = true;
        awaitsFix = true;
        Phone.post(demo.map::findMe);
    }

    public void setNight(boolean night) {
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
}
