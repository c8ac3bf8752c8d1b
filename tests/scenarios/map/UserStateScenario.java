package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Storage;
import service.StartupEndpoint;
import service.town.Point;
import vorlat.vorlatorvik.MapModel;

/** Where the map opens. */
final class UserStateScenario extends CodedMapScenario {
    private static final Point LEFT_AT = new Point(700, -300);
    private static final Point SUGGESTED = new Point(-5000, 2000);

    @BeforeEach
    void liveAnEarlierLife() throws IOException, InterruptedException {
        runInAnotherProcess("movePauseAndBeKilled");
        service.endpoint(StartupEndpoint.class).setOpeningPosition(SUGGESTED.lat(), SUGGESTED.lon(), 11);
    }

    void movePauseAndBeKilled() {
        openMap();
        jumpTo(LEFT_AT, 13.25f);
        view.pause();
        Phone.runPending();
        Runtime.getRuntime().halt(0);
    }

    @Test
    void theMapComesBackWhereItWasLeftWhateverTheServiceSuggests() throws IOException {
        assertEquals(20, Files.size(stateFile()));
        openMap();
        assertEquals(Demo.worldOf(LEFT_AT), MapModel.position());
        assertEquals(13.25f, map.getZoomCurrent());
        assertShowsTilesOf(13);
    }

    @Test
    void withItsStateCutShortTheMapOpensWhereTheServiceSuggests() throws IOException {
        Files.write(stateFile(), Arrays.copyOf(Files.readAllBytes(stateFile()), 19));
        openMap();
        assertTrue(Demo.placeOf(MapModel.position()).distanceTo(SUGGESTED) < 10);
        assertShowsTilesOf(11);
    }

    private static Path stateFile() {
        return Storage.folderOf(Storage.Root.DATA).resolve("userstate");
    }
}
