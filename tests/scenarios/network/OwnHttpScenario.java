package scenarios.network;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.io.InputStream;
import java.net.URL;
import java.time.Duration;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import scenarios.ServiceScenario;
import service.Fault;
import service.Response;
import service.StartupEndpoint;
import vorlat.core.Events;

/** The engine's connections in an application that makes HTTP requests of its own. */
final class OwnHttpScenario extends ServiceScenario {
    private static final String OWN_PAGE = "own/page";

    /**
     * The JDK reads once, at the first reply that anyone in the process reads, how much of a reply that was given up
     * it reads on so as to keep its connection; the application's own request on the JDK's client leaves the engine's
     * connection, which is of its own, as it was.
     */
    @Test
    void aReplyThatTimedOutIsClosedThoughTheApplicationsOwnRequestCameFirst() throws IOException {
        service.script(OWN_PAGE, Fault.reply(Response.binary(new byte[100])));
        try (InputStream page = new URL(service.url(OWN_PAGE)).openStream()) {
            assertEquals(100, page.readAllBytes().length);
        }

        Clock.stop();
        service.script(StartupEndpoint.PATH, 1, Fault.trickle(Response.binary(new byte[1000])));
        Phone.start();
        Events.post(Events.RESUME);
        Phone.await("the start-up reply", () -> service.repliesBeingSent() == 1);
        Phone.settle();
        Phone.advance(Duration.ofSeconds(30));
        Phone.await("the given-up reply's connection closed", () -> service.repliesBeingSent() == 0);
    }
}
