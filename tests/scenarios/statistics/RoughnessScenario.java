package scenarios.statistics;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import phone.Gps;
import phone.Phone;
import phone.Sensors;
import service.Fault;
import service.StartupEndpoint;
import service.Xml;
import service.statistics.RoughnessEndpoint;
import vorlat.vorlatorvik.statistics.BumpsCollector;

class RoughnessScenario extends CollectorFixture {
    private static final String FEATURE = "bumps_collect";
    private static final Map<String, Integer> CYCLE = Map.of("enabled", 1, "scan_frequency", 50, "start_time", 2,
            "work_time", 5, "send_timeout", 3, "sleep_time", 4, "error_timeout", 2);

    RoughnessScenario() {
        super(RoughnessEndpoint.class, RoughnessEndpoint.PATH);
    }

    @Test
    void theSensorWorksAndSleepsInTurnsWithAnUploadEachPeriod() {
        start();
        Gps.report(52.5, 20.25, 10, 90, 5);
        StringBuilder sensor = new StringBuilder();
        StringBuilder uploaded = new StringBuilder();
        for (int second = 0; second < 16; second++) {
            sensor.append(isSensorOn() ? '#' : '.');
            uploaded.append(uploads().size());
            shake(second);
            pass(1);
        }
        assertEquals("..######....####", sensor.toString());
        assertEquals("0000011122222223", uploaded.toString());
        assertEquals(20_000, Sensors.accelerometerIntervalMicros(), 1);

        assertEquals("01032013:140508.000", uploads().get(1).query().text("sendtime"));
        assertEquals(List.of("5.0000 0.2500 -9.7500", "6.0000 0.2500 -9.7500", "7.0000 0.2500 -9.7500"),
                valuesOf(uploads().get(1).root(), "p", "a"));
    }

    @Test
    void readingsNeedAFixAndAFailingUploadIsGivenUpAtItsDeadline() {
        service.script(RoughnessEndpoint.PATH, Fault.status(500));
        start();
        pass(2);
        shake(1);
        pass(3);
        assertEquals(0, requestCount());

        Gps.report(52.5, 20.25, 10, 90, 5);
        shake(2);
        pass(3);
        assertEquals(1, requestCount());
        pass(6);
        assertEquals(3, requestCount());
    }

    @Test
    void aFailingUploadIsRetriedForAnHourAtMostWhateverTheReplySays() {
        service.script(RoughnessEndpoint.PATH, Fault.status(500));
        for (int errorTimeout : new int[] {-3, Integer.MAX_VALUE}) {
            int before = requestCount();
            offerCycle("error_timeout", errorTimeout);
            BumpsCollector.enableByUser(true);
            resume();
            Gps.report(52.5, 20.25, 10, 90, 5);
            pass(2);
            shake(1);
            pass(3);
            assertEquals(before + 1, requestCount(), "the upload");

            Phone.advance(Duration.ofHours(2));
            Phone.settle();
            int attempts = requestCount() - before;
            pass(5);
            assertEquals(attempts, requestCount() - before, "attempts after the hour, for " + errorTimeout);
            if (errorTimeout < 0)
                assertEquals(1, attempts);
        }
    }

    @Test
    void theUserAndAPauseStopTheSensorAndItsReadingsGoOutLater() {
        start();
        Gps.report(52.5, 20.25, 10, 90, 5);
        pass(2);
        shake(1);
        BumpsCollector.enableByUser(false);
        assertFalse(isSensorOn());
        BumpsCollector.enableByUser(true);
        pass(2);
        shake(2);
        pause();
        assertFalse(isSensorOn());
        pass(6);
        assertEquals(0, requestCount());

        resume();
        pass(5);
        assertEquals(2, Xml.children(uploads().get(0).root(), "p").size());
    }

    @Test
    void aReplyThatDisablesItOrHasAnUnusableValueStopsTheSensor() {
        Map<String, Object> refusals =
                Map.of("enabled", 0, "work_time", "long", "scan_frequency", 0, "send_timeout", -1);
        refusals.forEach((name, value) -> {
            start();
            pass(2);
            assertTrue(isSensorOn());
            offerCycle(name, value);
            resume();
            assertFalse(isSensorOn(), name);
            pass(2);
            assertFalse(isSensorOn(), name);
        });

        offerCycle("start_time", -7);
        pause();
        resume();
        assertTrue(isSensorOn());
    }

    private void start() {
        offerCycle("enabled", 1);
        BumpsCollector.enableByUser(true);
        resume();
    }

    private void offerCycle(String changed, Object value) {
        Map<String, Object> cycle = new HashMap<>(CYCLE);
        cycle.put(changed, value);
        cycle.forEach(service.endpoint(StartupEndpoint.class).feature(FEATURE)::attr);
    }

    private static void shake(float x) {
        Sensors.ACCELEROMETER.publish(new Sensors.Acceleration(x, 0.25f, -9.75f));
        Phone.runPending();
    }

    private static boolean isSensorOn() {
        return Sensors.ACCELEROMETER.listenerCount() > 0;
    }
}
