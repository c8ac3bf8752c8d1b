package scenarios.statistics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Gps;
import phone.Phone;
import phone.Profile;
import phone.Radio;
import service.Fault;
import service.PositioningEndpoint;
import service.Stall;
import service.statistics.TrafficCollectEndpoint;
import service.statistics.UploadEndpoint.Upload;
import vorlat.vorlatorvik.statistics.TrafficCollector;

class TrafficScenario extends CollectorFixture {
    private static final String FEATURE = "traffic_collect";

    TrafficScenario() {
        super(TrafficCollectEndpoint.class, TrafficCollectEndpoint.PATH);
    }

    @Test
    void eachTickSendsTheSatelliteFixThatCameSinceTheLast() {
        Profile.setAuthPair("visitor", "a+b&c d");
        Radio.setAccessPoints(new Radio.AccessPoint("00:1a:2b:3c:4d:5e", "Cafe", -40));
        offer(FEATURE).attr("scan_timeout", 2).attr("send_timeout", 11);
        TrafficCollector.enableByUser(true);
        resume();
        assertEquals(1, service.requests(PositioningEndpoint.PATH).size(), "a network fix for the first tick");
        pass(3);
        drive(13.9, 4);
        drive(20, 4);

        Upload upload = uploads().get(0);
        assertEquals("""
                <?xml version="1.0" encoding="utf8" ?>
                <traffic_collect>
                \t<point lat="52.500000" lon="20.250000" avg_speed="50" direction="90" time="01032013:140503" charger="0" />
                \t<point lat="52.500000" lon="20.250000" avg_speed="72" direction="90" time="01032013:140507" charger="0" />
                </traffic_collect>
                """, upload.text());
        assertEquals(List.of("uuid", "sendtime", "packetid", "compressed", "oauth_token"), upload.query().names());
        assertEquals("01032013:140511", upload.query().text("sendtime"));
        assertEquals("a+b&c d", upload.form().text("oauth_token"));

        pass(11);
        assertEquals(1, requestCount(), "nothing to send");
    }

    @Test
    void aFailingUploadIsRetriedAsOftenAsTheReplySaysAndThenLost() {
        offer(FEATURE).attr("scan_timeout", 0).attr("send_timeout", 6).attr("error_timeout", 2);
        service.script(TrafficCollectEndpoint.PATH, 3, Fault.status(500));
        TrafficCollector.enableByUser(true);
        resume();
        drive(10, 11);
        assertEquals(3, requestCount());
        assertEquals(List.of(), uploads());

        drive(20, 7);
        assertEquals(List.of("72"), valuesOf(uploads().get(0).root(), "point", "avg_speed"));
        assertFalse(uploads().get(0).query().has("oauth_token"));
    }

    @Test
    void aRetryCountOfMinusOneRetriesEverLessOftenOneUploadThatLaterPointsJoinUntilItIsTaken() {
        offer(FEATURE).attr("scan_timeout", 1).attr("send_timeout", 3).attr("error_timeout", -1);
        service.script(TrafficCollectEndpoint.PATH, Fault.status(503));
        TrafficCollector.enableByUser(true);
        resume();
        drive(10, 3);
        drive(20, 3);
        drive(30, 3);
        pass(600);
        int before = requestCount();
        pass(240);
        assertEquals(2, requestCount() - before, "a retry every two minutes");
        assertEquals(List.of(), uploads());

        service.clearFaults(TrafficCollectEndpoint.PATH);
        pass(120);
        assertEquals(1, uploads().size());
        assertEquals(List.of("36", "72", "108"), valuesOf(uploads().get(0).root(), "point", "avg_speed"));
    }

    @Test
    void pointsThatJoinWhileAnAttemptRunsGoWithTheNextUpload() {
        offer(FEATURE).attr("scan_timeout", 1).attr("send_timeout", 3);
        Stall stall = service.script(TrafficCollectEndpoint.PATH, 1, Fault.stall());
        TrafficCollector.enableByUser(true);
        resume();
        drive(10, 3);
        Phone.await("the first attempt", () -> stall.waiting() == 1);
        drive(20, 3);

        stall.release();
        Phone.await("the first upload", () -> uploads().size() == 1);
        pass(3);
        assertEquals(List.of(List.of("36"), List.of("72")),
                uploads().stream().map(upload -> valuesOf(upload.root(), "point", "avg_speed")).toList());
    }

    @Test
    void anUploadThatFoundNoNetworkIsSentWhenItReturns() {
        offer(FEATURE).attr("scan_timeout", 1).attr("send_timeout", 3);
        TrafficCollector.enableByUser(true);
        resume();
        Radio.connect(Radio.Network.NONE);
        drive(10, 3);
        pass(10);
        assertEquals(0, requestCount());

        Radio.connect(Radio.Network.WIFI);
        pass(3);
        assertEquals(List.of("36"), valuesOf(uploads().get(0).root(), "point", "avg_speed"));
    }

    @Test
    void pointsOutliveAStopAndAPauseButNotAnEnablingReply() {
        offer(FEATURE).attr("scan_timeout", 2).attr("send_timeout", 3);
        resume();
        drive(5, 4);
        TrafficCollector.enableByUser(true);
        pass(1);
        drive(10, 1);
        pause();
        resume();

        pass(1);
        drive(20, 1);
        TrafficCollector.enableByUser(false);
        drive(30, 4);
        TrafficCollector.enableByUser(true);
        pause();
        pass(4);
        assertEquals(0, requestCount());

        withdraw(FEATURE);
        resume();
        pass(3);
        assertEquals(List.of("72"), valuesOf(uploads().get(0).root(), "point", "avg_speed"));
    }

    /** One fix, and then none for some seconds. */
    private void drive(double metresASecond, int seconds) {
        Gps.report(52.5, 20.25, metresASecond, 90, 5);
        pass(seconds);
    }
}
