package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.IdentityHashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.function.BiConsumer;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import service.town.Point;
import vorlat.vorlatorvik.widgets.engine.WidgetListener;
import vorlat.vorlatorvik.widgets.engine.WidgetManager;
import vorlat.vorlatorvik.widgets.engine.data.Shape;
import vorlat.vorlatorvik.widgets.engine.data.TransportLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetConfig;
import vorlat.vorlatorvik.widgets.engine.data.WidgetInfo;
import vorlat.vorlatorvik.widgets.engine.data.WidgetLayer;
import vorlat.vorlatorvik.widgets.engine.data.WidgetUrl;

/**
 * The built-in town guide: runs the actions of its start event, and shows their layers on the map. A cafe whose pin is
 * tapped is the one that the reviews act on.
 */
public final class WidgetFeature implements Feature, WidgetListener {
    /** The layers of the town guide: shops, sights and buses. */
    public static final int LAYER_COUNT = 3;

    /** The package's own server, for which the stand-in service answers. */
    private static final String WIDGET_SERVER = "http://widgets.vorlat.example/";
    /** What the guide's shops layer describes a cafe as. */
    private static final String CAFE = "Cafe";

    private final Demo demo;
    private final BiConsumer<String, Point> onCafeTapped;
    private final Map<String, WidgetOverlay> overlays = new LinkedHashMap<>();
    private WidgetManager manager;
    private boolean failed;

    /** {@code onCafeTapped} hears the name and place of a cafe whose pin is tapped. */
    WidgetFeature(Demo demo, BiConsumer<String, Point> onCafeTapped) {
        this.demo = demo;
        this.onCafeTapped = onCafeTapped;
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button(
                "Town guide", "Shows the town guide's shops, sights and buses on the map, or hides them", () -> {
                    boolean opens = manager == null;
                    toggle();
                    demo.say(opens ? "opening the town guide" : "the town guide is closed");
                }));
    }

    @Override
    public void putAway() {
        if (manager != null)
            toggle();
    }

    /** The town guide's layers that have come, each with the number of its points that the last frame showed. */
    public Map<String, Integer> pointsInView() {
        Map<String, Integer> counts = new LinkedHashMap<>();
        overlays.forEach((name, overlay) -> counts.put(name, overlay.visibleCount()));
        return counts;
    }

    /** Whether the guide failed to load since the application started. */
    public boolean hasFailed() {
        return failed;
    }

    @Override
    public void onConfig(WidgetConfig config) {
        for (WidgetConfig.Event event : config.events()) {
            if (event.trigger() == WidgetConfig.Trigger.ON_START)
                event.actions().forEach(name -> run(config.info(), config.action(name)));
        }
    }

    @Override
    public void onLayer(WidgetLayer layer) {
        List<Shape> shapes = layer.objects().stream().map(WidgetLayer.GeoObject::shape).toList();
        add(layer.requestedBy(), new WidgetOverlay(demo, shapes, WidgetFeature::nameOf, this::onTapped, layer::close));
    }

    @Override
    public void onTransportLayer(TransportLayer layer) {
        Map<Shape, TransportLayer.Vehicle> vehicles = new IdentityHashMap<>();
        layer.vehicles().forEach(vehicle -> vehicles.put(vehicle.shape(), vehicle));
        List<Shape> shapes = layer.vehicles().stream().map(TransportLayer.Vehicle::shape).toList();
        add(layer.requestedBy(),
                new WidgetOverlay(demo, shapes, shape -> nameOf(vehicles.get(shape)), shape -> {}, layer::close));
    }

    /** Once every layer is in, the user hears what the guide shows. */
    private void add(String name, WidgetOverlay overlay) {
        overlays.put(name, overlay);
        if (overlays.size() < LAYER_COUNT)
            return;
        demo.say("the town guide shows "
                 + overlays.entrySet()
                           .stream()
                           .map(entry -> entry.getValue().pointCount() + " " + entry.getKey())
                           .collect(Collectors.joining(", ")));
    }

    private void onTapped(Shape place) {
        if (place.description().equals(CAFE))
            onCafeTapped.accept(place.name(), RouteFeature.placeOf(place.positions().get(0)));
    }

    private static String nameOf(Shape place) {
        return Stream.of(place.name(), place.description())
                .filter(part -> !part.isBlank())
                .distinct()
                .collect(Collectors.joining(", "));
    }

    private static String nameOf(TransportLayer.Vehicle vehicle) {
        String line = vehicle.type().name().toLowerCase(Locale.ROOT) + " " + vehicle.route();
        return vehicle.routeName().isBlank() ? line : line + ", " + vehicle.routeName();
    }

    @Override
    public void onError() {
        failed = true;
        demo.say(Demo.isOffline() ? "the town guide needs the network, which is off" : "the town guide failed to load");
    }

    /** Opens the town guide, or closes it. */
    public void toggle() {
        if (manager == null) {
            manager = new WidgetManager(this, 1);
            manager.requestConfig(WidgetInfo.TOWN_GUIDE);
        } else {
            manager.close();
            manager = null;
            overlays.values().forEach(WidgetOverlay::close);
            overlays.clear();
        }
    }

    private void run(WidgetInfo widget, WidgetConfig.Action action) {
        String text = action.url().text().replace(WIDGET_SERVER, demo.service.url("widgets/"));
        manager.requestLayer(widget, action.name(), new WidgetUrl(action.url().type(), text), action.layerKind());
    }
}
