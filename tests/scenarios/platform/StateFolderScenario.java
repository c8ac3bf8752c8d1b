package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.time.Duration;
import java.util.HexFormat;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.locks.LockSupport;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.SettingsFile;
import phone.Storage;
import scenarios.PhoneScenario;
import service.MapService;
import vorlat.core.CoreApplication;
import vorlat.core.Events;
import vorlat.core.FolderInUseException;
import vorlat.vorlatorvik.OrvikSettings;

/** One life of the application at a time on a state folder, as two processes started on it meet. */
class StateFolderScenario extends PhoneScenario {
    /** Written by the first life once it runs; inside the folder, and so in every listing of it. */
    private static final String RUNNING_MARK = "first-life-runs";
    /** Time to start a Java VM and the engine, on a busy machine. */
    private static final long STARTS_WITHIN_SECONDS = 120;

    @Test
    void aSecondLifeIsToldTheFolderChangesNothingAndStartsOnceTheFirstIsKilled() throws Exception {
        Path data = Storage.folderOf(Storage.Root.DATA);
        OtherLife first = startInAnotherProcess("runUntilKilled");
        try {
            awaitMark();
            Map<String, String> before = listing(Phone.folder());

            FolderInUseException refusal = assertThrows(FolderInUseException.class, Phone::start);
            assertEquals(data.toString(), refusal.folder());
            assertTrue(refusal.getMessage().contains(data.toString()), refusal.getMessage());
            assertThrows(FolderInUseException.class, Phone::start, "asked again");

            // What an application does next reaches no file either.
            assertEquals(-1, CoreApplication.doStartJob(CoreApplication.MAP_JOB));
            Events.post(Events.RESUME);
            Storage.setFolder(Storage.Root.SHARED, "storage-inserted-later");
            CoreApplication.mountSharedFileSystem();
            CoreApplication.remountSharedFileSystem();
            CoreApplication.unmountSharedFileSystem();
            CoreApplication.doRedraw();
            Phone.advance(Duration.ofMinutes(10));
            Phone.runPending();
            assertEquals(before, listing(Phone.folder()));
        } finally {
            first.kill();
        }
        startAndStore();
    }

    @Test
    void theFolderIsFreeOnceTheEngineHasShutDown() throws Exception {
        Phone.start();
        Phone.stop();
        runInAnotherProcess("startAndStore");
    }

    @Test
    void aSecondLifeStartedWhileTheFirstIsStartingChangesNothing() throws Exception {
        try (MapService service = new MapService();
                SettingsFile.Claim starting = SettingsFile.pointAt(service.startupHost())) {
            // The first has pointed its engine at its service and is about to start it.
            runInAnotherProcess("isToldTheFolderIsInUseAndChangesNothing");
            Phone.start();
            assertEquals(service.startupHost(), OrvikSettings.load().startupHost);
        }
    }

    void isToldTheFolderIsInUseAndChangesNothing() throws IOException {
        Map<String, String> before = listing(Phone.folder());
        FolderInUseException refusal =
                assertThrows(FolderInUseException.class, () -> SettingsFile.pointAt("http://127.0.0.1:9/startup/"));
        assertEquals(Storage.folderOf(Storage.Root.DATA).toString(), refusal.folder());
        assertEquals(before, listing(Phone.folder()));
    }

    void runUntilKilled() throws IOException {
        Phone.start();
        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_NEVER);
        Phone.settle();
        // As a backup would: each file of the folder is opened, read and closed, the lock file too.
        listing(Phone.folder());
        Files.createFile(Phone.folder().resolve(RUNNING_MARK));
        while (true)
            LockSupport.park();
    }

    void startAndStore() {
        Phone.start();
        OrvikSettings.change(settings -> settings.nightMode = OrvikSettings.NIGHT_ALWAYS);
        assertEquals(OrvikSettings.NIGHT_ALWAYS, OrvikSettings.load().nightMode);
    }

    private static void awaitMark() {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(STARTS_WITHIN_SECONDS);
        while (!Files.exists(Phone.folder().resolve(RUNNING_MARK))) {
            assertTrue(System.nanoTime() < deadline, "the first life did not start");
            LockSupport.parkNanos(TimeUnit.MILLISECONDS.toNanos(20));
        }
    }

    /** Each entry under the folder, with its kind, size, time of change and, for a file, a digest of its bytes. */
    private static Map<String, String> listing(Path folder) throws IOException {
        Map<String, String> entries = new TreeMap<>();
        try (Stream<Path> paths = Files.walk(folder)) {
            paths.forEach(path -> entries.put(folder.relativize(path).toString(), describe(path)));
        }
        assertNotNull(entries.get("data/settings"), "the first life has stored its settings");
        return entries;
    }

    private static String describe(Path path) {
        try {
            boolean file = Files.isRegularFile(path, LinkOption.NOFOLLOW_LINKS);
            String digest = file ? HexFormat.of().formatHex(
                                    MessageDigest.getInstance("SHA-256").digest(Files.readAllBytes(path)))
                                 : "";
            return (file ? "file " : "folder ") + Files.size(path) + " "
                    + Files.getLastModifiedTime(path, LinkOption.NOFOLLOW_LINKS).toInstant() + " " + digest;
        } catch (IOException unreadable) {
            throw new UncheckedIOException(unreadable);
        } catch (NoSuchAlgorithmException impossible) {
            throw new AssertionError(impossible);
        }
    }
}
