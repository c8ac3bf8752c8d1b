package scenarios.statistics;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.w3c.dom.Element;
import phone.Gps;
import phone.Phone;
import phone.Radio;
import service.Fault;
import service.Multipart;
import service.Stall;
import service.Xml;
import service.statistics.UploadEndpoint.Upload;
import service.statistics.UserReportEndpoint;
import vorlat.feedback.FeedbackCollector;
import vorlat.feedback.UserReport;

class UserReportScenario extends CollectorFixture {
    private final List<String> outcomes = new ArrayList<>();
    private FeedbackCollector collector;

    UserReportScenario() {
        super(UserReportEndpoint.class, UserReportEndpoint.PATH);
    }

    @Test
    void aReportArrivesWithItsAttachmentsAndWhatOnlyTheEngineKnows() {
        Radio.setCell(new Radio.Cell(-2, 301, "", "260"));
        Radio.setAccessPoints(new Radio.AccessPoint("00:1a", "Cafe", -40), new Radio.AccessPoint("00:1b", "", -80));
        resume();
        Gps.report(52.123456, 20.25, 10.5, 90, 5);
        Phone.runPending();

        UserReport report = report("Żółw <&> here");
        report.reportClass = "map";
        report.login = "visitor";
        report.oauthToken = "secret";
        report.clientId = 7;
        report.build = 7671;
        report.phoneMake = "Acme";
        report.phoneModel = "Slab";
        report.freeMemory = 5_000_000_000L;
        report.heap = 1234;
        report.sendsTraffic = true;
        report.mapView = new UserReport.MapView(1, 52.755825f, 37.5f, 15);
        report.voiceFrequency = 16000;
        report.voice = new byte[] {0, -1, '\r', '\n', '-', '-', 0};
        report.screen = new byte[100_000];
        new Random(1).nextBytes(report.screen);
        ByteBuffer record = report.toRecord();
        open(() -> {}).send(record);
        record.put(new byte[record.capacity()]);
        Phone.settle();

        Upload upload = uploads().get(0);
        assertEquals(List.of("true true"), outcomes);
        assertEquals(List.of("uuid", "data", "voice", "screen", "oauth_token"),
                upload.form().fields().stream().map(Multipart.Field::name).toList());
        assertArrayEquals(report.voice, upload.form().bytes("voice"));
        assertArrayEquals(report.screen, upload.form().bytes("screen"));
        assertEquals("secret", upload.form().text("oauth_token"));
        assertEquals(List.of("vorlatmaps", "map", "7", "340", "7671"),
                Stream.of("app", "class", "clid", "version", "build").map(upload.root()::getAttribute).toList());
        assertEquals(
                "<time>01.03.2013 14:05</time><free_memory>5000000000</free_memory><mapinfo><layerid>1</layerid>"
                        + "<view_lat>52.7558</view_lat><view_lon>37.5</view_lon><view_zoom>15</view_zoom></mapinfo>"
                        + "<send_autojams>1</send_autojams><heap>1234</heap><phone_model>Acme Slab</phone_model>"
                        + "<networkinfo><cellid>4294967294</cellid><lac>301</lac><countrycode>260</countrycode></networkinfo>"
                        + "<wlan_networks>001a:-40;001b:-80;</wlan_networks>"
                        + "<gpsdata><lat>52.1235</lat><lon>20.25</lon><heading>90</heading><speed>10.5</speed></gpsdata>"
                        + "<usercomment>Żółw &lt;&amp;&gt; here</usercomment><login>visitor</login>"
                        + "<voice_frequency>16000</voice_frequency></userreport>",
                upload.text().substring(upload.text().indexOf("<time>")).replaceAll("[\t\n]", ""));
    }

    @Test
    void reportsGoOneAtATimeAndOnlyStatus200IsSuccess() {
        Stall stall = service.script(UserReportEndpoint.PATH, 1, Fault.stall());
        service.script(UserReportEndpoint.PATH, 1, Fault.status(201));
        service.script(UserReportEndpoint.PATH, 1, Fault.status(404));
        open(() -> {});
        send("first", "second", "third");
        Phone.settle();
        assertEquals(List.of(), commentsSent(), "before the start-up exchange");

        resume();
        assertEquals(List.of("first"), commentsSent());
        stall.release();
        Phone.await("all outcomes", () -> outcomes.size() == 3);
        assertEquals(List.of("true false", "false false", "false true"), outcomes);
        assertEquals(List.of("first", "second", "third"), commentsSent());

        Element bare = uploads().get(0).root();
        assertNull(first(bare, "networkinfo"));
        assertNull(first(bare, "gpsdata"));
    }

    @Test
    void aListenerMaySendAnotherReportOrCloseTheCollector() {
        resume();
        open(() -> {
            if (outcomes.size() == 1)
                send("second", "third");
            else
                collector.close();
        });
        send("first");
        Phone.settle();
        pass(5);
        assertEquals(List.of("true true", "true false"), outcomes);
        assertEquals(List.of("first", "second"), commentsSent());
    }

    @Test
    void closingDropsTheQueueWithoutAWord() {
        resume();
        Stall stall = service.script(UserReportEndpoint.PATH, Fault.stall());
        open(() -> {});
        send("first", "second");
        awaitRequests(UserReportEndpoint.PATH, 1);
        collector.close();
        collector.close();
        stall.release();
        pass(5);
        assertEquals(List.of(), outcomes);
        assertEquals(List.of("first"), commentsSent());
    }

    @Test
    void reportsMadeInFlightModeWaitForTheNetworkAndGoWhenItReturns() {
        resume();
        Radio.connect(Radio.Network.NONE);
        open(() -> {});
        send("first", "second");
        pass(60);
        assertEquals(List.of(), outcomes);

        Radio.connect(Radio.Network.WIFI);
        pass(5);
        assertEquals(List.of("true false", "true true"), outcomes);
        assertEquals(List.of("first", "second"), commentsSent());
    }

    @Test
    void aReportCutOffByFlightModeFailsAndTheOneQueuedBehindItWaitsForTheNetwork() {
        resume();
        Stall stall = service.script(UserReportEndpoint.PATH, 1, Fault.stall());
        open(() -> {});
        send("held", "behind");
        awaitRequests(UserReportEndpoint.PATH, 1);
        Radio.connect(Radio.Network.NONE);
        stall.release();
        pass(60);
        assertEquals(List.of("false false"), outcomes);

        Radio.connect(Radio.Network.WIFI);
        pass(5);
        assertEquals(List.of("false false", "true true"), outcomes);
        // The server had the first when the network went: it is not sent again.
        assertEquals(List.of("held", "behind"), commentsSent());
    }

    /**
     * A satellite fix is fine only once the engine knows a direction: from a course given at 5 km/h or more, or from
     * the way the fixes moved. At rest from the first fix there is none yet, so the fix is coarse and a report leaves
     * the place out. A driver who stops keeps the heading of the drive, and the report made there carries the place.
     */
    @Test
    void aReportMadeAtRestCarriesThePlaceOnceTheFixesHaveHadADirection() {
        resume();
        open(() -> {});
        Gps.report(52.1, 20.2, 0, Gps.ABSENT, 5);
        Gps.report(52.1, 20.2, 0, 90, 5);
        Phone.runPending();
        send("at rest from the start");
        Phone.await("the first report", () -> outcomes.size() == 1);

        for (int step = 1; step <= 5; step++)
            Gps.report(52.1, 20.2 + step * 0.0002, 10, 90, 5);
        for (int fix = 0; fix < 3; fix++)
            Gps.report(52.1, 20.201, 0, Gps.ABSENT, 5);
        Phone.runPending();
        send("stopped after a drive");
        Phone.await("the second report", () -> outcomes.size() == 2);

        List<Element> reports = uploads().stream().map(Upload::root).toList();
        assertNull(first(reports.get(0), "gpsdata"));
        Element place = first(reports.get(1), "gpsdata");
        assertEquals(List.of("52.1", "20.201", "90", "0"),
                Stream.of("lat", "lon", "heading", "speed").map(name -> first(place, name).getTextContent()).toList());
    }

    private FeedbackCollector open(Runnable afterEachOutcome) {
        collector = new FeedbackCollector((success, queueEmpty) -> {
            outcomes.add(success + " " + queueEmpty);
            afterEachOutcome.run();
        });
        return collector;
    }

    private UserReport report(String comment) {
        UserReport report = new UserReport(service.url(UserReportEndpoint.SERVER));
        report.comment = comment;
        return report;
    }

    private void send(String... comments) {
        for (String comment : comments)
            collector.send(report(comment).toRecord());
    }

    private List<String> commentsSent() {
        return service.requests(UserReportEndpoint.PATH)
                .stream()
                .map(request -> Xml.parse(request.multipart().bytes("data"), "userreport"))
                .map(root -> first(root, "usercomment").getTextContent())
                .toList();
    }
}
