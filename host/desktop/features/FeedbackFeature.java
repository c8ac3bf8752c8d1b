package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.Arrays;
import java.util.List;
import phone.Phone;
import service.Images;
import service.statistics.UserReportEndpoint;
import vorlat.feedback.FeedbackCollector;
import vorlat.feedback.UserReport;
import vorlat.vorlatmaps.routes.dialogs.RouteErrorDialog;
import vorlat.vorlatorvik.MapModel;
import vorlat.vorlatorvik.WorldPoint;

/** Complains about the middle of the map: with a report that carries a picture of it, and as an error in the route. */
final class FeedbackFeature implements Feature {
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
                "Sends a report with a picture of the screen, and the road in the middle of the map as closed", () -> {
                    demo.say("sending the report, and the road in the middle of the map as closed");
                    complain();
                }));
    }

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withoutPicture("feedback", this::complainAndCheck));
    }

    private void complain() {
        UserReport report = new UserReport(demo.service.url(UserReportEndpoint.SERVER));
        screen = Images.png(demo.view.picture());
        report.screen = screen;
        report.comment = COMMENT;
        collector.send(report.toRecord());

        WorldPoint place = MapModel.position();
        RouteErrorDialog.doSendFeedback(
                CLOSED_ROAD, COMMENT, place.x(), place.y(), success -> onAnswer("closed road", success));
    }

    private void onAnswer(String what, boolean success) {
        answers++;
        accepted += success ? 1 : 0;
        demo.say(what + (success ? " accepted" : " not sent"));
    }

    private void complainAndCheck() {
        complain();
        Phone.await("both answers", () -> answers == 2);
        Demo.check(accepted == 2, "both to be accepted");
        byte[] received = demo.service.endpoint(UserReportEndpoint.class).uploads().get(0).form().bytes("screen");
        Demo.check(Arrays.equals(received, screen), "the picture to arrive whole");
    }
}
