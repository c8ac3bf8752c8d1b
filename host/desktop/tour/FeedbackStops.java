package desktop.tour;

import desktop.Demo;
import desktop.features.FeedbackFeature;
import java.util.Arrays;
import java.util.List;
import phone.Phone;
import service.statistics.UserReportEndpoint;
import service.town.Town;

/** A report with its picture of the screen, and a closed road, both accepted. */
record FeedbackStops(Demo demo, FeedbackFeature feature) implements FeatureStops {
    private static final float ZOOM = 16;

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withoutPicture("feedback", this::complainAndCheck));
    }

    /** By a house of High Street, which the report marks closed. */
    private void complainAndCheck() {
        demo.jumpTo(Town.get().housesOf(Town.get().street("High Street")).get(0).door(), ZOOM);
        Phone.settle();
        int answers = feature.answers();
        int accepted = feature.accepted();
        feature.complain();
        Phone.await("both answers", () -> feature.answers() == answers + 2);
        Demo.check(feature.accepted() == accepted + 2, "both to be accepted");
        byte[] received = demo.service.endpoint(UserReportEndpoint.class).uploads().get(0).form().bytes("screen");
        Demo.check(Arrays.equals(received, feature.lastScreen()), "the picture to arrive whole");
    }
}
