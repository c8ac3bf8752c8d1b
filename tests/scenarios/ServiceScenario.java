package scenarios;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import phone.Phone;
import phone.SettingsFile;
import service.MapService;
import service.Request;

/**
 * A phone whose settings point at a stand-in service of its own. The scenario fails if the service had to refuse a
 * request. An engine in another process shares the settings file and so reaches the same service, but there the field
 * is null.
 */
public abstract class ServiceScenario extends PhoneScenario {
    protected MapService service;

    @BeforeEach
    final void startService() {
        service = new MapService();
        SettingsFile.pointAt(service.startupHost()).close();
    }

    @AfterEach
    final void stopService() {
        service.close();
        assertEquals(List.of(), service.refusals());
    }

    /** Runs the main looper until the service has seen that many requests for a path, and returns them. */
    protected final List<Request> awaitRequests(String path, int count) {
        Phone.await(count + " requests for " + path, () -> service.requests(path).size() >= count);
        return service.requests(path);
    }
}
