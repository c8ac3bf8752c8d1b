package scenarios.network;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import phone.Display;
import phone.Phone;
import phone.Storage;
import scenarios.MapScenario;
import service.Request;
import service.StartupEndpoint;
import vorlat.vorlatorvik.MapLayer;
import vorlat.vorlatorvik.OrvikSettings;

/** The start-up exchange across runs of the application. */
final class StartupScenario extends MapScenario {
    private static final int HD_DPI = 180;
    private static final String CUSTOM_LAYER = "<l id=\"13\" request=\"mine\" name=\"Mine\" ver=\"7\" service=\"0\" "
                                               + "size_in_pixels=\"256\" allows_night_mode=\"0\" custom=\"1\"/>";

    void liveAFirstLife() {
        openMap();
        Phone.await("the issued uuid", () -> StartupEndpoint.ISSUED_UUID.equals(OrvikSettings.load().uuid));
    }

    @Test
    void aFirstRunIsGivenItsUuidAndALaterRunNeedsOneExchange() throws IOException, InterruptedException {
        runInAnotherProcess("liveAFirstLife");
        assertEquals(List.of("", StartupEndpoint.ISSUED_UUID), uuidsSent());

        service.forgetRequests();
        openMap();
        assertEquals(List.of(StartupEndpoint.ISSUED_UUID), uuidsSent());
    }

    @Test
    void theCachedListKeepsCustomLayersAndServesARunWithoutAServer() throws IOException, InterruptedException {
        Files.createDirectories(layerCache().getParent());
        Files.writeString(layerCache(), "<map_layers>" + CUSTOM_LAYER + "</map_layers>");
        runInAnotherProcess("liveAFirstLife");
        assertEquals(List.of("1", "2", "3", "4", "13"), idsIn(Files.readString(layerCache())));

        service.stop();
        openMap();
        List<MapLayer> layers = map.layers();
        assertEquals(List.of(1, 2, 3, 4, 13), layers.stream().map(MapLayer::id).toList());
        assertTrue(layers.get(4).custom());
        assertEquals(7, layers.get(4).version());
    }

    private List<String> uuidsSent() {
        return service.requests(StartupEndpoint.PATH).stream().map(Request::query).map(q -> q.text("uuid")).toList();
    }

    private static Path layerCache() {
        String scale = Display.dpi() >= HD_DPI ? "200" : "100";
        return Storage.folderOf(Storage.Root.CACHE).resolve("map_layers/aLang/" + scale + "/layers.xml");
    }

    private static List<String> idsIn(String list) {
        Matcher ids = Pattern.compile("<l id=\"(\\d+)\"").matcher(list);
        return ids.results().map(found -> found.group(1)).toList();
    }
}
