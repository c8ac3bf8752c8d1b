package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;
import service.Images;
import service.statistics.UserReportEndpoint;
import service.town.Town;
import vorlat.feedback.FeedbackCollector;
import vorlat.feedback.UserReport;
import vorlat.vorlatmaps.routes.dialogs.RouteErrorDialog;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.WorldPoint;

/** Complains about the middle of the map: with a report that carries a picture of it, and as an error in the route. */
public final class FeedbackFeature implements Feature {
    private static final String COMMENT = "The bridge is closed";
    private static final int CLOSED_ROAD = 1;

    private final Demo demo;
    private final FeedbackCollector collector;
    private byte[] screen;
    private int answers;
    private int accepted;

    FeedbackFeature(Demo demo) {
        this.demo = demo;
        collector = new FeedbackCollector((success, queueEmpty) -> onAnswer("report", success));
    }

    @Override
    public List<Button> buttons() {
        return List.of(Button.anywhere("Report",
                "Sends a report with a picture of the screen, and the road in the middle of the map as closed",
                () -> demo.say("sending the report, and " + complain() + ", in the middle of the map, as closed")));
    }

    /** The answers to the report and to the closed road, of every press. */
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

    /** Sends the report and the closed road, without a word; the name of the road. */
    public String complain() {
        UserReport report = new UserReport(demo.service.url(UserReportEndpoint.SERVER));
        screen = Images.png(demo.view.picture());
        report.screen = screen;
        report.comment = COMMENT;
        collector.send(report.toRecord());

        WorldPoint place = MapModel.position();
        String road = Town.get().nearestEdge(Demo.placeOf(place)).street().name();
        RouteErrorDialog.doSendFeedback(
                CLOSED_ROAD, COMMENT, place.x(), place.y(), success -> onAnswer(road + " as closed", success));
        return road;
    }

    private void onAnswer(String what, boolean success) {
        answers++;
        accepted += success ? 1 : 0;
        demo.say(what + (success ? " accepted" : " not sent"));
    }
}
