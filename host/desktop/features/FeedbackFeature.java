package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.HashSet;
import java.util.List;
import java.util.Optional;
import java.util.Set;
import service.Images;
import service.statistics.UserReportEndpoint;
import service.town.Point;
import vorlat.feedback.FeedbackCollector;
import vorlat.feedback.UserReport;
import vorlat.vorlatmaps.routes.dialogs.RouteErrorDialog;
import vorlat.vorlatmaps.search.protocol.Card;
import vorlat.vorlatmaps.search.protocol.ReverseGeoCoder;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.WorldPoint;

/**
 * Complains about the middle of the map: with a report that carries a picture of it, and with the road there as closed.
 * The road is the one of the address that the engine finds in the middle; where it finds none near, no road is marked.
 */
public final class FeedbackFeature implements Feature {
    /**
     * The farthest that the address found in the middle may lie from it, for the address's road to be near the middle:
     * a house stands a few tens of metres back from its street.
     */
    public static final double NEAR_METRES = 100;

    private static final String COMMENT = "Something is wrong in the middle of the map";
    private static final int CLOSED_ROAD = 1;

    private final Demo demo;
    private final FeedbackCollector collector;
    /** Those still waiting for their address. */
    private final Set<Lookup> lookups = new HashSet<>();
    private byte[] screen;
    private int answers;
    private int accepted;

    FeedbackFeature(Demo demo) {
        this.demo = demo;
        collector = new FeedbackCollector((success, queueEmpty) -> onAnswer("report", success));
        demo.beforeClose(() -> {
            lookups.forEach(Lookup::close);
            lookups.clear();
        });
    }

    @Override
    public List<Button> buttons() {
        return List.of(Button.anywhere("Report",
                "Sends a report with a picture of the screen, and the road in the middle of the map as closed",
                this::complain));
    }

    /** The answers to the reports and to the closed roads, of every press. */
    public int answers() {
        return answers;
    }

    public int accepted() {
        return accepted;
    }

    /** The picture that the last report carried, as a PNG file. */
    public byte[] lastScreen() {
        return screen;
    }

    /** Sends the report, and the road in the middle of the map as closed once the engine has named it. */
    public void complain() {
        UserReport report = new UserReport(demo.service.url(UserReportEndpoint.SERVER));
        screen = Images.png(demo.view.picture());
        report.screen = screen;
        report.comment = COMMENT;
        collector.send(report.toRecord());
        // Over a panorama the picture is of the panorama, and the map's middle is where the map was left.
        boolean overMap = demo.isMapShowing();
        String sending = overMap ? "sending the report" : "sending the report with a picture of the panorama";
        String middle = overMap ? "the middle of the map" : "the middle of the map under the panorama";
        if (Demo.isOffline()) {
            demo.say(sending + "; no road is marked closed: without a network the road in " + middle
                     + " cannot be looked up");
            return;
        }
        demo.say(sending + ", and looking up the road in " + middle + " to mark it closed");
        lookups.add(new Lookup(MapModel.position()));
    }

    /** The name of the road that an address lies on: a street's card is the street, a house's its number and street. */
    static Optional<String> roadOf(Card address) {
        if (address.kind().equals("street"))
            return Optional.of(address.title());
        if (address.kind().equals("house"))
            return Optional.of(address.title().replaceFirst("^\\d\\S* +", ""));
        return Optional.empty();
    }

    private void markClosed(WorldPoint middle, Card address) {
        double metres = Demo.placeOf(address.position()).distanceTo(Demo.placeOf(middle));
        Optional<String> road = roadOf(address).filter(name -> !name.isBlank() && metres <= NEAR_METRES);
        if (road.isEmpty()) {
            sayNoRoad();
            return;
        }
        String name = road.get();
        RouteErrorDialog.doSendFeedback(CLOSED_ROAD, name + " is closed", middle.x(), middle.y(),
                success -> onAnswer(name + " as closed", success));
        demo.say("marking " + name + ", in the middle of the map, as closed");
    }

    private void sayNoRoad() {
        demo.say("there is no road near the middle of the map: no road is marked closed");
    }

    private void onAnswer(String what, boolean success) {
        answers++;
        if (success)
            accepted++;
        demo.say(what + (success ? " accepted" : " not sent"));
    }

    /** The address in the middle of the map as it was when Report was pressed. */
    private final class Lookup implements ReverseGeoCoder.Listener {
        private final WorldPoint middle;
        private final ReverseGeoCoder geoCoder = new ReverseGeoCoder(this);

        Lookup(WorldPoint middle) {
            this.middle = middle;
            Point place = Demo.placeOf(middle);
            geoCoder.searchAddress(place.lat(), place.lon());
        }

        @Override
        public void onAddress(Card address) {
            finish();
            markClosed(middle, address);
        }

        @Override
        public void onAddressNotFound() {
            finish();
            sayNoRoad();
        }

        @Override
        public void onError() {
            finish();
            demo.say("the road in the middle of the map could not be looked up: no road is marked closed");
        }

        private void finish() {
            lookups.remove(this);
            close();
        }

        void close() {
            geoCoder.close();
        }
    }
}
