package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;
import phone.Diagnostics;
import phone.Phone;
import service.panoramas.Node;
import service.panoramas.PanoramaEndpoints;
import service.town.Point;
import service.town.Town;
import vorlat.core.CoreApplication;
import vorlat.streetview.FontManager;
import vorlat.streetview.STVActivity;
import vorlat.streetview.StreetViewService;
import vorlat.vorlatorvik.MapModel;

/** The street as one sees it standing there. */
final class PanoramaFeature implements Feature {
    private static final Point VIEWPOINT = Town.get().street("Bridge Street").path().pointAt(60);
    private static final double VIEW_BEARING = 356;

    private final Demo demo;

    PanoramaFeature(Demo demo) {
        this.demo = demo;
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

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("panorama", this::lookAround, this::returnToMap));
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

    private void open(Point place, double bearing) {
        STVActivity.open(demo.view, place.lat(), place.lon(), bearing,
                failure
                -> demo.say(failure == STVActivity.Failure.ERROR ? "the panorama did not load" : "no panorama here"));
    }

    private void lookAround() {
        StreetViewService balloons = new StreetViewService();
        long lookUp = balloons.requestNodeIdByLocation(VIEWPOINT.lat(), VIEWPOINT.lon());
        Phone.await("the nearest node", () -> balloons.isAnswered(lookUp));
        String node = balloons.takeNode(lookUp).id();
        long preview = balloons.requestBallonImageByNodeId(node);
        Phone.await("its preview", () -> balloons.isAnswered(preview));
        Demo.check(balloons.takePreview(preview) != null, "a preview");

        int lettersBefore = FontManager.lettersDrawn();
        open(VIEWPOINT, VIEW_BEARING);
        Phone.await("the street's name", () -> FontManager.lettersDrawn() > lettersBefore);
        awaitSharpPicture();
        demo.say("node " + node + " in " + tileRequests() + " tiles");
        // The viewer never stops drawing by itself, and the tour waits for rest.
        demo.view.pause();
    }

    /** Until a frame has been drawn without anything left to fetch or decode. */
    private void awaitSharpPicture() {
        for (int before = -1; before != tileRequests();) {
            before = tileRequests();
            Phone.await("the tiles", () -> !Diagnostics.isAnotherThreadBusy());
            int frame = demo.view.frameCount();
            Phone.await("more frames", () -> demo.view.frameCount() > frame + 2);
        }
    }

    private int tileRequests() {
        return demo.service.requests(PanoramaEndpoints.TILE).size();
    }

    private void returnToMap() {
        demo.view.resume();
        demo.view.stopJob();
    }
}
