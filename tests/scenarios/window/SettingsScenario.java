package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.ProcessBuilder.Redirect;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Profile;
import phone.Storage;
import service.StartupEndpoint;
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

    /** Hidden at the first start, the jams are then as the user left them, however many lives later. */
    @Test
    void jamsLeftShownAreShownAfterARestartAndGoAtOnePress() throws IOException, InterruptedException {
        runInAnotherProcess("showJamsAndClose");
        runInAnotherProcess("seeJamsShownThenHideThemAndClose");
        open();
        assertFalse(demo.map.isJamsVisible(), "the jams hidden as they were left");
    }

    void showJamsAndClose() {
        pressJamsInALife(false, "traffic shown");
    }

    void seeJamsShownThenHideThemAndClose() {
        pressJamsInALife(true, "traffic hidden");
    }

    private void pressJamsInALife(boolean shownAtStart, String told) {
        open();
        try {
            assertEquals(shownAtStart, demo.map.isJamsVisible(), "the jams as the last life left them");
            assertEquals(List.of(told), toldBy("Jams"));
        } finally {
            close();
        }
    }

    /**
     * Flight mode and guidance are not kept: a start is on wifi and guides nowhere, and says once that they were on
     * when the window last closed.
     */
    @Test
    void aStartSaysOnceThatFlightModeAndGuidanceLeftOnAreNotTakenUp() throws IOException, InterruptedException {
        runInAnotherProcess("guideInFlightModeAndClose");
        runInAnotherProcess("hearWhatWasNotTakenUpAndClose");
        open();
        assertFalse(hasTold("when the window last closed"), String.join("\n", told));
    }

    void guideInFlightModeAndClose() {
        open();
        try {
            press("Drive");
            Phone.await("the routes", () -> hasTold("route 1 of 3"));
            press("Guidance");
            press("Flight mode");
            assertTrue(demo.stateLine().startsWith("flight mode: no network"), demo.stateLine());
        } finally {
            close();
        }
    }

    void hearWhatWasNotTakenUpAndClose() {
        open();
        try {
            expectToldThatFlightModeAndGuidanceWereOn();
            assertFalse(features.route.isGuiding());
        } finally {
            close();
        }
    }

    /** A life killed while it guides in flight mode gets no chance to close, and the next start still says both. */
    @Test
    void aStartAfterALifeKilledWhileItGuidedInFlightModeSaysThatBothWereOn() throws IOException, InterruptedException {
        runInAnotherProcess("guideInFlightModeAndDie");
        open();
        expectToldThatFlightModeAndGuidanceWereOn();
    }

    /** The start, on wifi, told once that neither was taken up. */
    private void expectToldThatFlightModeAndGuidanceWereOn() {
        assertTrue(told.contains("flight mode was on when the window last closed; a start is on wifi: press Flight"
                                 + " mode to cut it"),
                String.join("\n", told));
        assertTrue(told.contains("guidance was on when the window last closed, and a start does not take it up:"
                                 + " press Guidance once the drive shows to drive on"),
                String.join("\n", told));
        assertTrue(demo.stateLine().startsWith("on wifi"), demo.stateLine());
    }

    void guideInFlightModeAndDie() {
        open();
        press("Drive");
        Phone.await("the routes", () -> hasTold("route 1 of 3"));
        press("Guidance");
        press("Flight mode");
        // As a kill does: nothing more of this life runs, and the engine never stops.
        Runtime.getRuntime().halt(0);
    }

    /** The engine asks for the phone's id inside a native call, where nothing may throw. */
    @Test
    void aDeviceIdFileThatIsNotTextIsReplacedByTheIdThatTheServiceIssues() throws IOException {
        Path file = Files.createDirectories(Phone.folder()).resolve("device-id");
        Files.write(file, new byte[] {'i', 'd', (byte) 0xC3, (byte) 0x28});
        assertNull(Profile.deviceId());
        open();
        Phone.await("the issued id", () -> StartupEndpoint.ISSUED_DEVICE_ID.equals(Profile.deviceId()));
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
     * namespace of its own, so the test needs no privilege. Where the machine refuses such a namespace, the other
     * process may not make any file grow instead, which the engine meets as it meets a full disk.
     */
    @Test
    void aChangeThatCannotBeSavedOnAFullDiskIsToldAndTheFileKeepsTheEarlierValues()
            throws IOException, InterruptedException {
        Path data = Files.createDirectories(Storage.folderOf(Storage.Root.DATA));
        List<String> onSmallFileSystem = onSmallFileSystem(data);
        boolean ownFileSystem = canRun(onSmallFileSystem);
        String method = ownFileSystem ? "turnNightOnWithTheDiskFull" : "turnNightOnWhereNoFileCanGrow";
        assertEquals(0, startInAnotherProcess(ownFileSystem ? onSmallFileSystem : List.of(), method).waitFor(),
                "exit status of " + method);
    }

    void turnNightOnWithTheDiskFull() throws IOException {
        turnNightOnWhenNothingCanBeSaved(folder -> {
            fill(folder);
            assertEquals(0, Files.getFileStore(folder).getUsableSpace(), "a full disk");
        });
    }

    void turnNightOnWhereNoFileCanGrow() throws IOException {
        turnNightOnWhenNothingCanBeSaved(folder -> {
            limitFileSizeToNothing();
            Path probe = folder.resolve("probe");
            assertThrows(IOException.class, () -> Files.write(probe, new byte[1]), "a file that cannot grow");
            Files.delete(probe);
        });
    }

    private void turnNightOnWhenNothingCanBeSaved(Refusal makeDiskRefuse) throws IOException {
        open();
        try {
            Path settings = Storage.folderOf(Storage.Root.DATA).resolve("settings");
            byte[] saved = Files.readAllBytes(settings);
            makeDiskRefuse.apply(settings.getParent());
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

    private interface Refusal {
        void apply(Path folder) throws IOException;
    }

    /** A command that runs the rest of its arguments with the folder on a small file system of their own. */
    private static List<String> onSmallFileSystem(Path folder) {
        String mountThenRun = "mount -t tmpfs -o size=" + SMALL_FILE_SYSTEM + " tmpfs \"$0\" && exec \"$@\"";
        return List.of("unshare", "--user", "--map-root-user", "--mount", "sh", "-c", mountThenRun, folder.toString());
    }

    /** Whether the wrapper runs a command here; a refusal is expected on some machines, so it is not shown. */
    private static boolean canRun(List<String> wrapper) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(wrapper);
        command.add("true");
        ProcessBuilder probe = new ProcessBuilder(command).redirectOutput(Redirect.DISCARD);
        return probe.redirectError(Redirect.DISCARD).start().waitFor() == 0;
    }

    /** From here on, this process cannot write a byte to any file; truncating one still works. */
    private static void limitFileSizeToNothing() throws IOException {
        String pid = Long.toString(ProcessHandle.current().pid());
        try {
            assertEquals(0, new ProcessBuilder("prlimit", "--pid", pid, "--fsize=0:").inheritIO().start().waitFor(),
                    "exit status of prlimit");
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
            throw new IOException(interrupted);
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
