package desktop.tour;

import desktop.Demo;
import desktop.features.PanoramaFeature;
import java.util.List;
import phone.Diagnostics;
import phone.Phone;
import service.panoramas.PanoramaEndpoints;
import service.town.Point;
import service.town.Town;
import vorlat.streetview.FontManager;
import vorlat.streetview.StreetViewService;

/** A balloon's preview of the street, and the view from it with the street's name. */
record PanoramaStops(Demo demo, PanoramaFeature feature) implements FeatureStops {
    private static final Point VIEWPOINT = Town.get().street("Bridge Street").path().pointAt(60);
    private static final double VIEW_BEARING = 356;

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("panorama", this::lookAround, this::returnToMap));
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
        feature.open(VIEWPOINT, VIEW_BEARING);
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
        feature.putAway();
    }
}
