package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import phone.Phone;
import service.Fault;
import service.Stall;
import service.offline.ArchiveEndpoint;
import service.offline.MapListEndpoint;

/** What the download's buttons say they do, and what the line of states keeps in sight after each press. */
class DownloadButtonsScenario extends WindowScenario {
    /** Three blocks of the archive reach the disk, and the rest of the reply is held back. */
    private static final int STALL_AT = 1_000_000;
    private static final Pattern PERCENT = Pattern.compile("(\\d+) %");

    /** A press, the lines that it tells once the application has come to rest, and the line of states then. */
    private record Step(String button, List<String> told, String states) {}

    /**
     * Download map does not ask for the list again while the download runs, and without a network Resume download
     * says at once where the download stays, rather than that it runs.
     */
    @Test
    void eachPressOnARunningOrPausedDownloadSaysWhatItDoes() {
        open();
        Stall stall = demo.service.script(ArchiveEndpoint.PATH, 1, Fault.stallAfter(STALL_AT));
        press("Download map");
        Phone.await("blocks of the archive on disk", () -> stall.waiting() == 1 && archiveSize() >= 3 * BLOCK_BYTES);
        Phone.settle();
        int lists = demo.service.requests(MapListEndpoint.PATH).size();
        List<Step> steps = List.of(
                new Step("Download map", List.of("the download of Alderwick is running already, at \\d+ %"),
                        "on wifi; downloading Alderwick: \\d+ %"),
                new Step("Pause download",
                        List.of("the download of Alderwick is paused at \\d+ %: press Resume download to go on"),
                        "on wifi; the download of Alderwick is paused at \\d+ %"),
                new Step("Flight mode", List.of("no network"),
                        "flight mode: no network; the download of Alderwick is paused at \\d+ %"),
                new Step("Resume download",
                        List.of("the download of Alderwick stopped at \\d+ % without a network: it goes on when there"
                                + " is one, or press Delete map"),
                        "flight mode: no network; the download of Alderwick stopped at \\d+ %, and waits for a network"));
        for (Step step : steps) {
            int before = told.size();
            press(step.button);
            Phone.settle();
            // The blocks on their way when the download is paused are told as progress first.
            List<String> since =
                    told.subList(before, told.size()).stream().filter(line -> !line.startsWith("downloaded ")).toList();
            assertEquals(step.told.size(), since.size(), step.button + ": " + since);
            for (int line = 0; line < since.size(); line++)
                assertTrue(since.get(line).matches(step.told.get(line)), step.button + ": " + since);
            assertTrue(demo.stateLine().matches(step.states), step.button + ": " + demo.stateLine());
        }
        assertEquals(lists, demo.service.requests(MapListEndpoint.PATH).size(), "lists asked for");
        // Where the download was paused is where it stays.
        List<String> stops =
                told.stream().filter(line -> line.contains("paused at") || line.contains("stopped at")).toList();
        assertEquals(1, stops.stream().map(DownloadButtonsScenario::percentIn).distinct().count(), stops.toString());
        assertEquals(percentIn(stops.get(0)), percentIn(demo.stateLine()));

        stall.release();
        press("Flight mode");
        Phone.await("the installed town", () -> lastTold().equals("Alderwick is installed"));
    }

    private static String percentIn(String line) {
        Matcher percent = PERCENT.matcher(line);
        assertTrue(percent.find(), line);
        return percent.group(1);
    }
}
