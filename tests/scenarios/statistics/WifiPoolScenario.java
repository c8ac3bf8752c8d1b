package scenarios.statistics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.time.Duration;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;
import org.junit.jupiter.api.Test;
import org.w3c.dom.Element;
import phone.Gps;
import phone.Phone;
import phone.Radio;
import phone.Sensors;
import service.Fault;
import service.StartupEndpoint;
import service.Xml;
import service.statistics.RoughnessEndpoint;
import service.statistics.RouteErrorEndpoint;
import service.statistics.TrafficCollectEndpoint;
import service.statistics.UploadEndpoint.Upload;
import service.statistics.WifiPoolEndpoint;
import vorlat.vorlatmaps.routes.dialogs.RouteErrorDialog;
import vorlat.vorlatorvik.statistics.BumpsCollector;
import vorlat.vorlatorvik.statistics.NetworkCollector;
import vorlat.vorlatorvik.statistics.TrafficCollector;

class WifiPoolScenario extends CollectorFixture {
    private static final String FEATURE = "network_scanner";

    WifiPoolScenario() {
        super(WifiPoolEndpoint.class, WifiPoolEndpoint.PATH);
    }

    @Test
    void nothingIsSentUntilServerAndUserBothAllowIt() {
        NetworkCollector.enableByUser(true);
        resume();
        Phone.advance(Duration.ofMinutes(5));

        NetworkCollector.enableByUser(false);
        offer(FEATURE).attr("scan_timeout", 1).attr("send_timeout", 3);
        pause();
        resume();
        TrafficCollector.enableByUser(true);
        BumpsCollector.enableByUser(true);
        pass(4);
        assertEquals(0, requestCount());

        NetworkCollector.enableByUser(true);
        TrafficCollector.enableByUser(false);
        BumpsCollector.enableByUser(false);
        pass(3);
        assertEquals(1, uploads().size());
    }

    @Test
    void eachSwitchStartsAndStopsOnlyItsOwnCollector() {
        offer(FEATURE).attr("scan_timeout", 1).attr("send_timeout", 3);
        offer("traffic_collect").attr("scan_timeout", 1).attr("send_timeout", 3);
        Map.of("scan_frequency", 50, "start_time", 0, "work_time", 60, "send_timeout", 3, "sleep_time", 60,
                   "error_timeout", 2)
                .forEach(offer("bumps_collect")::attr);
        resume();
        Map<String, Consumer<Boolean>> switches = new LinkedHashMap<>();
        switches.put(WifiPoolEndpoint.PATH, NetworkCollector::enableByUser);
        switches.put(TrafficCollectEndpoint.PATH, TrafficCollector::enableByUser);
        switches.put(RoughnessEndpoint.PATH, BumpsCollector::enableByUser);

        switches.forEach((own, userSwitch) -> {
            Map<String, Integer> before = uploadsTo(switches.keySet());
            userSwitch.accept(true);
            moveAndShake(4);
            userSwitch.accept(false);
            moveAndShake(4);
            Map<String, Integer> after = uploadsTo(switches.keySet());
            switches.keySet().forEach(path
                    -> assertEquals(path.equals(own) ? 1 : 0, after.get(path) - before.get(path), own + " to " + path));
        });
    }

    @Test
    void anUploadCarriesTheSurroundingsTheTimingsAndTheIdentity() {
        Radio.setCell(new Radio.Cell(-2, 301, "0\"1", "260"));
        Radio.setSignalStrength(-67);
        Radio.setAccessPoints(new Radio.AccessPoint("00:1a:2b:3c:4d:5e", "Cafe", -40));
        NetworkCollector.setAppPlatform("an droid");
        NetworkCollector.setAppVersion("340&x=1");
        NetworkCollector.setClid("77");
        NetworkCollector.setManufacter("Tom & <Co>");
        NetworkCollector.setModel("Slab 7\"");
        NetworkCollector.setApiKey("k+y&z");
        NetworkCollector.setApiKey(null);
        start(1, 3);
        Gps.report(52.5, 20.25, 10, Gps.ABSENT, 70);
        pass(3);

        Upload upload = uploads().get(0);
        assertEquals("/default/wifipool/2.x/?uuid=" + StartupEndpoint.ISSUED_UUID
                             + "&app_version=340%26x%3D1&app_platform=an+droid&clid=77&manufacturer=Tom+%26+%3CCo%3E"
                             + "&model=Slab+7%22&api_key=k%2By%26z&lang=en-GB&sendtime=01032013:140503&gzip=1",
                service.requests(WifiPoolEndpoint.PATH).get(0).target());
        assertEquals("Tom & <Co>", upload.root().getAttribute("manufacter"));
        assertEquals("Slab 7\"", upload.root().getAttribute("model"));

        String radios =
                "<cellinfos network_type=\"UNKNOWN\" radio_type=\"NONE\"><cellinfo cellid=\"4294967294\" "
                + "lac=\"301\" operatorid=\"0&quot;1\" countrycode=\"260\" sigstr=\"-67\" age=\"0\"></cellinfo></cellinfos>"
                + "<bssids ><bssid name=\"Q2FmZQ==\" channel=\"0\" sigstr=\"-40\" age=\"0\">001a2b3c4d5e</bssid></bssids>";
        String endOfFirstChunk = "</request-timings><gps lat=\"52.500000\" lon=\"20.250000\" speed=\"10.000000\" "
                                 + "course=\"-1.000000\"></gps>" + radios + "</chunk>";
        String secondChunk =
                "<chunk type=\"normal\" time=\"01032013:140502\" connection=\"wifi\">" + radios + "</chunk>";
        assertTrue(upload.text().contains(endOfFirstChunk + secondChunk), upload.text());

        Element timings = first(upload.root(), "request-timings");
        int startup = valuesOf(timings, "r", "type").indexOf(StartupEndpoint.PATH);
        assertNotEquals("0", first(Xml.children(timings, "r").get(startup), "d").getAttribute("size"));

        Gps.report(52.5, 20.25, 10, 90, 70.1);
        pass(3);
        assertNull(first(uploads().get(1).root(), "gps"), "an inaccurate fix");
        assertNull(first(uploads().get(1).root(), "r"), "the timing of its own upload");
    }

    @Test
    void changesAndFailuresOfTheNetworkAreSampledAtOnce() {
        start(1000, 10);
        Gps.report(52.5, 20.25, 10, 90, 5);
        Radio.connect(Radio.Network.NONE);
        Phone.settle();
        Radio.connect(Radio.Network.MOBILE);
        service.script(RouteErrorEndpoint.PATH, (request, endpoint) -> { throw new IOException("dropped"); });
        RouteErrorDialog.doSendFeedback(1, "", 0, 0, success -> {});
        Phone.settle();
        pass(10);

        Element root = uploads().get(0).root();
        assertEquals(List.of("disconnected", "connected", "error"), valuesOf(root, "chunk", "type"));
        assertEquals(List.of("none", "gprs", "gprs"), valuesOf(root, "chunk", "connection"));
        pass(10);
        assertEquals(1, requestCount(), "nothing to send");
    }

    @Test
    void atMostEightUploadsWaitForTheNetworkAndTheOldestAreDropped() {
        start(1, 3);
        Radio.connect(Radio.Network.NONE);
        pass(36);
        assertEquals(0, requestCount());

        Radio.connect(Radio.Network.WIFI);
        Phone.await("the uploads that waited", () -> uploads().size() == 8);
        pass(1);
        assertEquals(8, requestCount());
        String oldestKept = null;
        for (Upload upload : uploads()) {
            String time = valuesOf(upload.root(), "chunk", "time").get(0);
            if (oldestKept == null || time.compareTo(oldestKept) < 0)
                oldestKept = time;
        }
        assertEquals("01032013:140512", oldestKept);
    }

    @Test
    void aPauseAndTheUserStopItButALaterReplyDoesNot() {
        start(1, 3);
        pass(2);
        pause();
        pass(4);
        assertEquals(0, requestCount());

        withdraw(FEATURE);
        resume();
        pass(3);
        assertEquals("01032013:140501", valuesOf(uploads().get(0).root(), "chunk", "time").get(0));

        service.script(WifiPoolEndpoint.PATH, Fault.status(500));
        pass(3);
        NetworkCollector.enableByUser(false);
        pass(4);
        assertEquals(2, requestCount(), "not even a retry");
    }

    @Test
    void periodsThatAreNotPositiveBecomeTheDefaults() {
        start(0, -5);
        Phone.advance(Duration.ofSeconds(119));
        assertEquals(0, requestCount());
        pass(1);
        assertEquals(List.of("01032013:140530", "01032013:140600", "01032013:140630"),
                valuesOf(uploads().get(0).root(), "chunk", "time").subList(0, 3));
    }

    private Map<String, Integer> uploadsTo(Iterable<String> paths) {
        Map<String, Integer> counts = new LinkedHashMap<>();
        paths.forEach(path -> counts.put(path, service.requests(path).size()));
        return counts;
    }

    /** A satellite fix with a speed and a reading of the accelerometer each second. */
    private void moveAndShake(int seconds) {
        for (int i = 0; i < seconds; i++) {
            Gps.report(52.5, 20.25, 10, 90, 5);
            Sensors.ACCELEROMETER.publish(new Sensors.Acceleration(i, 0.25f, -9.75f));
            pass(1);
        }
    }

    private void start(int scanSeconds, int sendSeconds) {
        offer(FEATURE).attr("scan_timeout", scanSeconds).attr("send_timeout", sendSeconds);
        NetworkCollector.enableByUser(true);
        resume();
    }
}
