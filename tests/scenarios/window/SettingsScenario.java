package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Storage;
import vorlat.vorlatorvik.OrvikSettings;

/** The window's map settings, which the engine keeps between lives. */
class SettingsScenario extends WindowScenario {
    private static final String SMALL_FILE_SYSTEM = "1m";
    private static final int FILL_BLOCK_BYTES = 4096;
    private static final double TILTED_GROUND_RATIO = 1.2;

    @Test
    void nightLeftOnStaysOnThroughTheLayersAndGoesOffAtOnePress() throws IOException, InterruptedException {
        runInAnotherProcess("turnNightOnAndClose");
        open();
        List<String> layers = new ArrayList<>();
        for (int i = 0; i < 3; i++) {
            press("Next layer");
            layers.add(lastTold());
        }
        String byDay = ", by day: it has no night colours";
        assertEquals(List.of("Satellite" + byDay, "Hybrid" + byDay, "Map, at night"), layers);
        assertEquals(OrvikSettings.NIGHT_ALWAYS, OrvikSettings.load().nightMode);
        assertEquals(List.of("day"), toldBy("Night"));
        assertEquals(OrvikSettings.NIGHT_NEVER, OrvikSettings.load().nightMode);
    }

    @Test
    void nightTurnedOnBeforeAPhotographIsThereOnTheDrawnMapAfterARestart() throws IOException, InterruptedException {
        expectNightOnTheDrawnMapAfter("turnNightOnThenShowSatelliteAndClose");
    }

    @Test
    void nightTurnedOnOverAPhotographIsThereOnTheDrawnMapAfterARestart() throws IOException, InterruptedException {
        expectNightOnTheDrawnMapAfter("showSatelliteThenTurnNightOnAndClose");
    }

    private void expectNightOnTheDrawnMapAfter(String firstLife) throws IOException, InterruptedException {
        runInAnotherProcess(firstLife);
        open();
        press("Next layer");
        press("Next layer");
        assertEquals("Map, at night", lastTold());
        assertEquals(OrvikSettings.NIGHT_ALWAYS, OrvikSettings.load().nightMode);
        assertEquals(List.of("day"), toldBy("Night"));
    }

    void turnNightOnThenShowSatelliteAndClose() {
        open();
        try {
            press("Night");
            press("Next layer");
            assertEquals(OrvikSettings.NIGHT_NEVER, OrvikSettings.load().nightMode, "the photograph by day");
        } finally {
            close();
        }
    }

    void showSatelliteThenTurnNightOnAndClose() {
        open();
        try {
            press("Next layer");
            assertEquals("night, once a layer allows it: this one has no night colours", toldBy("Night").get(0));
        } finally {
            close();
        }
    }

    void turnNightOnAndClose() {
        open();
        try {
            press("Night");
            assertEquals(OrvikSettings.NIGHT_ALWAYS, OrvikSettings.load().nightMode);
        } finally {
            close();
        }
    }

    @Test
    void aTiltLeftOnIsThereAfterARestartAndGoesAtOnePress() throws IOException, InterruptedException {
        runInAnotherProcess("tiltAndClose");
        open();
        assertTrue(isTilted(), "the map tilted as it was left");
        assertEquals(List.of("flat"), toldBy("Tilt"));
        Phone.settle();
        assertFalse(isTilted(), "a flat map");
    }

    void tiltAndClose() {
        open();
        try {
            assertEquals(List.of("tilted"), toldBy("Tilt"));
        } finally {
            close();
        }
    }

    /** More ground across the top of the view than across its bottom. */
    private boolean isTilted() {
        return groundAcross(0) > TILTED_GROUND_RATIO * groundAcross(demo.view.height() - 1);
    }

    /** In metres. */
    private double groundAcross(int row) {
        return Demo.placeOf(demo.map.toWorld(0, row))
                .distanceTo(Demo.placeOf(demo.map.toWorld(demo.view.width(), row)));
    }

    /**
     * The phone's data folder is a small file system of the other process's own. That process is root in a user
     * namespace of its own, so the test needs no privilege.
     */
    @Test
    void aChangeThatCannotBeSavedOnAFullDiskIsToldAndTheFileKeepsTheEarlierValues()
            throws IOException, InterruptedException {
        Path data = Files.createDirectories(Storage.folderOf(Storage.Root.DATA));
        String mountThenRun = "mount -t tmpfs -o size=" + SMALL_FILE_SYSTEM + " tmpfs \"$0\" && exec \"$@\"";
        List<String> onSmallFileSystem =
                List.of("unshare", "--user", "--map-root-user", "--mount", "sh", "-c", mountThenRun, data.toString());
        // A machine that refuses the namespace fails here, after the refusal that unshare printed.
        assertEquals(0, startInAnotherProcess(onSmallFileSystem, "turnNightOnWithTheDiskFull").waitFor(),
                "exit status of turnNightOnWithTheDiskFull on a small file system");
    }

    void turnNightOnWithTheDiskFull() throws IOException {
        open();
        try {
            Path settings = Storage.folderOf(Storage.Root.DATA).resolve("settings");
            byte[] saved = Files.readAllBytes(settings);
            fill(settings.getParent());
            assertEquals(0, Files.getFileStore(settings).getUsableSpace(), "a full disk");
            assertEquals(
                    List.of("the settings could not be saved now: the change is in force, and is kept once there is room to save the settings",
                            "night"),
                    toldBy("Night"));
            assertEquals(OrvikSettings.NIGHT_ALWAYS, OrvikSettings.load().nightMode);
            assertArrayEquals(saved, Files.readAllBytes(settings));
        } finally {
            close();
        }
    }

    private static void fill(Path folder) {
        byte[] block = new byte[FILL_BLOCK_BYTES];
        try (OutputStream out = Files.newOutputStream(folder.resolve("filler"))) {
            while (true)
                out.write(block);
        } catch (IOException full) {
            // Nothing more fits.
        }
    }
}
