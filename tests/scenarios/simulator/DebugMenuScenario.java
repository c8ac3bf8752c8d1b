package scenarios.simulator;

import static org.junit.jupiter.api.Assertions.assertFalse;

import desktop.Demo;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Storage;
import scenarios.ServiceScenario;
import service.town.Point;
import vorlat.core.Events;
import vorlat.core.RecordReader;
import vorlat.vorlatmaps.debug.SimulatorWrapper;

class DebugMenuScenario extends ServiceScenario {
    private static final List<Runnable> COMMANDS = List.of(SimulatorWrapper::doStartPlayingRoute,
            SimulatorWrapper::doStopPlayingRoute, SimulatorWrapper::doStartPlayingTrack,
            SimulatorWrapper::doStopPlayingTrack, SimulatorWrapper::doStartRecordingTrack,
            SimulatorWrapper::doStopRecordingTrack, SimulatorWrapper::doIncreaseSpeed,
            SimulatorWrapper::doDecreaseSpeed, SimulatorWrapper::doIncreasePositionError,
            SimulatorWrapper::doDecreasePositionError, SimulatorWrapper::doIncreaseCourseError,
            SimulatorWrapper::doDecreaseCourseError, SimulatorWrapper::doSetNextAccuracy);

    @Test
    void noCommandWakesTheSimulator() throws IOException {
        Path cache = Files.createDirectories(Storage.folderOf(Storage.Root.CACHE));
        Files.writeString(cache.resolve("route.gpx"), "<gpx><trk><trkseg><trkpt/></trkseg></trk></gpx>");
        Phone.start();
        Events.post(Events.RESUME);

        for (Runnable command : COMMANDS) {
            command.run();
            assertFalse(SimulatorWrapper.doIsPlayingRoute());
            assertFalse(SimulatorWrapper.doIsPlayingTrack());
            assertFalse(SimulatorWrapper.doIsRecordingTrack());
            assertFalse(new RecordReader(SimulatorWrapper.doGetConfig()).readBool());
            Demo.reportFix(Point.CENTRE, 10, 90);
            Phone.advance(Duration.ofSeconds(1));
        }

        Phone.stop();
        assertFalse(Files.exists(cache.resolve("tracks")));
    }
}
