package scenarios.statistics;

import java.time.Duration;
import java.time.Instant;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.BeforeEach;
import org.w3c.dom.Element;
import phone.Clock;
import phone.Phone;
import scenarios.ServiceScenario;
import service.StartupEndpoint;
import service.Xml;
import service.statistics.UploadEndpoint;
import service.statistics.UploadEndpoint.Upload;
import vorlat.core.Events;

/** The application without a map, on a clock that stands at 14:05:00 UTC on 1 March 2013 until time is let pass. */
abstract class CollectorFixture extends ServiceScenario {
    private final Class<? extends UploadEndpoint> endpoint;
    private final String path;

    /** Of the upload that the scenario is about. */
    CollectorFixture(Class<? extends UploadEndpoint> endpoint, String path) {
        this.endpoint = endpoint;
        this.path = path;
    }

    @BeforeEach
    final void startPaused() {
        Clock.stop();
        Clock.set(TimeUnit.SECONDS.toNanos(Instant.parse("2013-03-01T14:05:00Z").getEpochSecond()));
        Phone.start();
    }

    /** The element of later start-up replies that enables a feature. */
    final Xml offer(String feature) {
        return service.endpoint(StartupEndpoint.class).feature(feature).attr("enabled", 1);
    }

    final void withdraw(String feature) {
        service.endpoint(StartupEndpoint.class).feature(feature).attr("enabled", 0);
    }

    /** Returns when the start-up exchange is over. */
    final void resume() {
        Events.post(Events.RESUME);
        Phone.settle();
    }

    final void pause() {
        Events.post(Events.PAUSE);
        Phone.settle();
    }

    /** Each second's requests are answered before the next begins. */
    final void pass(int seconds) {
        for (int i = 0; i < seconds; i++) {
            Phone.advance(Duration.ofSeconds(1));
            Phone.settle();
        }
    }

    /** Those that the service accepted. */
    final List<Upload> uploads() {
        return service.endpoint(endpoint).uploads();
    }

    /** Failed attempts included. */
    final int requestCount() {
        return service.requests(path).size();
    }

    /** An attribute of each child of that name. */
    static List<String> valuesOf(Element parent, String child, String attribute) {
        return Xml.children(parent, child).stream().map(element -> element.getAttribute(attribute)).toList();
    }

    static Element first(Element ancestor, String name) {
        return (Element) ancestor.getElementsByTagName(name).item(0);
    }
}
