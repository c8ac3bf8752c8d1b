package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import desktop.Window;
import java.awt.Dimension;
import java.lang.reflect.InvocationTargetException;
import java.nio.file.Files;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JTextArea;
import javax.swing.SwingUtilities;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.Fault;
import service.offline.ArchiveEndpoint;

/**
 * A download of the town that a life of the window leaves, paused, closed in the middle or killed, waits paused in the
 * next life, which runs a service of its own on another port, and goes on from the bytes on disk.
 */
class RestartedDownloadScenario extends WindowScenario {
    /** Three blocks of the archive reach the disk, and the rest of the reply is held back. */
    private static final int STALL_AT = 1_000_000;
    private static final Dimension WINDOW = new Dimension(480, 640);
    private static final String PAUSED_BEFORE_START =
            "the download is paused before it began: press Resume download to go on";
    /** Where the window keeps a download that has no job yet, under the phone's folder. */
    private static final String UNBEGUN = "data/unbegun-download";
    private static final Pattern PAUSED =
            Pattern.compile("the download of Alderwick is paused at (\\d+) %: press Resume download to go on");

    @Test
    void aDownloadPausedBeforeClosingWaitsPausedAndGoesOnFromItsBytes() throws Exception {
        runInAnotherProcess("downloadPauseAndClose");
        expectTakenUpFrom(archiveSize());
    }

    @Test
    void aDownloadClosedInTheMiddleWaitsPausedAndGoesOnFromItsBytes() throws Exception {
        runInAnotherProcess("downloadAndClose");
        expectTakenUpFrom(archiveSize());
    }

    /** Resumed without a network, a download taken up keeps its bytes in sight while its list waits for one. */
    @Test
    void aDownloadTakenUpAndResumedWithoutANetworkKeepsWhereItStoodInSight() throws Exception {
        runInAnotherProcess("downloadAndClose");
        open();
        Matcher paused =
                PAUSED.matcher(told.stream().filter(line -> PAUSED.matcher(line).matches()).findFirst().orElseThrow());
        assertTrue(paused.matches());
        press("Flight mode");
        press("Resume download");
        Phone.settle();
        assertEquals("flight mode: no network; the download of Alderwick is at " + paused.group(1)
                             + " %: the list of maps waits for a network",
                demo.stateLine());
        press("Flight mode");
        Phone.await("the installed town", () -> lastTold().equals("Alderwick is installed"));
    }

    @Test
    void aKilledDownloadWaitsPausedAndGoesOnFromItsBytes() throws Exception {
        OtherLife earlier = startInAnotherProcess("downloadUntilKilled");
        Phone.await("blocks of the archive on disk", () -> archiveSize() >= 3 * BLOCK_BYTES);
        earlier.kill();
        expectTakenUpFrom(archiveSize());
    }

    /** The window itself shows what it takes up as it opens, before any button is pressed, and its button goes on. */
    @Test
    void theWindowShowsAtOnceThatADownloadWaitsPausedAndItsButtonGoesOn() throws Exception {
        runInAnotherProcess("downloadAndClose");
        long onDisk = archiveSize();
        demo = new Demo(Phone.folder().toString(), WINDOW.width, WINDOW.height);
        JComponent content = Window.contentOf(demo);
        JTextArea messages = messagesIn(content);
        Phone.await("the pause in the window", () -> PAUSED.matcher(shown(messages)).find());

        JButton resume = buttonsIn(content)
                                 .stream()
                                 .filter(button -> button.getText().equals("Resume download"))
                                 .findFirst()
                                 .orElseThrow();
        SwingUtilities.invokeAndWait(resume::doClick);
        Phone.await("the installed town in the window", () -> shown(messages).endsWith("Alderwick is installed"));
        assertEquals("bytes=" + onDisk + "-", demo.service.requests(ArchiveEndpoint.PATH).get(0).header("Range"));
    }

    /**
     * One that waited for its list has no bytes yet: it waits paused too, its button asks for the list, and once it
     * is installed the next life has nothing to tell of it.
     */
    @Test
    void aDownloadThatWaitedForItsListWaitsPausedAndItsButtonGoesOn() throws Exception {
        runInAnotherProcess("downloadWithoutANetworkAndClose");
        runInAnotherProcess("expectPausedBeforeItBeganAndGoOn");
        open();
        assertEquals(List.of(), told.stream().filter(line -> line.contains("paused")).toList());
    }

    @Test
    void aDownloadThatWaitedForItsListWhenKilledWaitsPaused() throws Exception {
        OtherLife earlier = startInAnotherProcess("downloadWithoutANetworkUntilKilled");
        Phone.await("the kept download", () -> Files.exists(Phone.folder().resolve(UNBEGUN)));
        earlier.kill();
        expectPausedBeforeItBeganAndGoOn();
    }

    void expectPausedBeforeItBeganAndGoOn() {
        open();
        // A life that closed in flight mode also says that this one starts on wifi.
        assertEquals(List.of(PAUSED_BEFORE_START),
                told.stream().filter(line -> !line.startsWith("flight mode was on")).toList());
        assertEquals(List.of(), demo.service.requests(ArchiveEndpoint.PATH));
        press("Resume download");
        Phone.await("the installed town", () -> lastTold().equals("Alderwick is installed"));
        close();
    }

    void downloadWithoutANetworkAndClose() {
        open();
        press("Flight mode");
        press("Download map");
        Phone.settle();
        close();
    }

    void downloadWithoutANetworkUntilKilled() {
        open();
        press("Flight mode");
        press("Download map");
        Phone.await("the end", () -> false);
    }

    void downloadPauseAndClose() {
        startDownload();
        try {
            press("Pause download");
            Phone.await("the pause", () -> PAUSED.matcher(lastTold()).matches());
        } finally {
            close();
        }
    }

    void downloadAndClose() {
        startDownload();
        close();
    }

    void downloadUntilKilled() {
        startDownload();
        Phone.await("the end", () -> false);
    }

    private void startDownload() {
        open();
        demo.service.script(ArchiveEndpoint.PATH, Fault.stallAfter(STALL_AT));
        press("Download map");
        Phone.await("blocks of the archive on disk", () -> archiveSize() >= 3 * BLOCK_BYTES);
    }

    private void expectTakenUpFrom(long onDisk) {
        assertTrue(onDisk >= 3 * BLOCK_BYTES, "bytes on disk: " + onDisk);
        open();
        List<String> paused = told.stream().filter(line -> PAUSED.matcher(line).matches()).toList();
        assertEquals(1, paused.size(), told.toString());
        var percent = PAUSED.matcher(paused.get(0));
        assertTrue(percent.matches());
        assertTrue(Integer.parseInt(percent.group(1)) > 0, paused.get(0));
        assertEquals(List.of(), demo.service.requests(ArchiveEndpoint.PATH), "nothing asked before Resume");

        press("Resume download");
        Phone.await("the installed town", () -> lastTold().equals("Alderwick is installed"));
        var asked = demo.service.requests(ArchiveEndpoint.PATH);
        assertEquals(1, asked.size());
        assertEquals("bytes=" + onDisk + "-", asked.get(0).header("Range"));
    }

    private static String shown(JTextArea messages) {
        String[] text = {""};
        try {
            SwingUtilities.invokeAndWait(() -> text[0] = messages.getText());
        } catch (InterruptedException | InvocationTargetException failed) {
            throw new AssertionError(failed);
        }
        return text[0];
    }
}
