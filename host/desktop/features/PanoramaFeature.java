package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;
import service.panoramas.Node;
import service.town.Point;
import vorlat.core.CoreApplication;
import vorlat.streetview.STVActivity;
import vorlat.vorlatorvik.MapModel;

/** The street as one sees it standing there. */
public final class PanoramaFeature implements Feature {
    private final Demo demo;

    PanoramaFeature(Demo demo) {
        this.demo = demo;
        // The viewer draws for as long as it shows, and the application would not come to rest before it closes.
        demo.beforeClose(this::putAway);
    }

    @Override
    public List<Button> buttons() {
        return List.of(Button.anywhere("Panorama",
                "Shows the street as one sees it standing in the middle of the map; again for the map", this::toggle));
    }

    @Override
    public void putAway() {
        if (demo.view.isShowing(CoreApplication.PANORAMA_JOB))
            demo.view.stopJob();
    }

    private void toggle() {
        if (demo.view.isShowing(CoreApplication.PANORAMA_JOB)) {
            demo.view.stopJob();
            demo.say("back on the map");
            return;
        }
        Point place = Demo.placeOf(MapModel.position());
        if (Demo.isOffline()) {
            // The viewer would wait for the network behind a spinning wheel.
            demo.say("no panorama: there is no network");
            return;
        }
        open(place, Node.near(place).map(node -> node.links().get(0).bearing()).orElse(0.0));
        // Whether there is a node near the place is known only when the viewer has asked.
        demo.say("looking for a panorama here: drag to look around, click an arrow to walk on, and press Panorama"
                 + " again for the map");
    }

    /**
     * Looks from that place that way, in degrees; the user hears if there is nothing to see, and where the panorama
     * stands once it shows, and again after each walk.
     */
    public void open(Point place, double bearing) {
        boolean[] walked = {false};
        STVActivity.open(demo.view, place.lat(), place.lon(), bearing,
                failure
                -> demo.say(failure == STVActivity.Failure.ERROR ? "the panorama did not load" : "no panorama here"),
                streets -> {
                    demo.say((walked[0] ? "walked on: now " : "the panorama stands ") + whereOn(streets));
                    walked[0] = true;
                });
    }

    private static String whereOn(List<String> streets) {
        if (streets.size() == 1)
            return "on " + streets.get(0);
        int last = streets.size() - 1;
        return "where " + String.join(", ", streets.subList(0, last)) + " and " + streets.get(last) + " meet";
    }
}
