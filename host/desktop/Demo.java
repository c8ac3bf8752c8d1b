package desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.IntSummaryStatistics;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;
import phone.Fingers;
import phone.Gps;
import phone.Phone;
import phone.Radio;
import phone.SettingsFile;
import phone.Storage;
import service.MapService;
import service.town.Point;
import vorlat.core.CoreApplication;
import vorlat.core.EngineView;
import vorlat.vorlatmaps.MapActivity;
import vorlat.vorlatorvik.MapController;
import vorlat.vorlatorvik.WorldPoint;

/** The running application on the stand-in service, as the window and the tour share it. Main thread only. */
public final class Demo implements AutoCloseable {
    public static final float TOWN_ZOOM = 15;
    /** Told as the application starts to close. */
    public static final String CLOSING = "closing: the map's state, the routes and the settings are being stored";

    private static final double GPS_ACCURACY_METRES = 8;
    /**
     * Far longer than the engine takes to store what it holds, even on a busy machine; a window that the user closes
     * goes then, whatever keeps the application from coming to rest.
     */
    private static final Duration CLOSING_PATIENCE = Duration.ofSeconds(10);
    /** Room around fitted places, as a share of their extent on each side. */
    private static final double FIT_MARGIN = 0.15;

    public final MapService service = new MapService();
    public final EngineView view;
    public final Fingers fingers;
    public final MapController map = new MapController(worldOf(Point.CENTRE), TOWN_ZOOM);
    /** No earlier life left its settings in the state folder. */
    public final boolean isFirstStart;
    private Consumer<String> reporter = text -> {};
    /** By subject, in the order that they first came. */
    private final Map<String, String> states = new LinkedHashMap<>();
    private Consumer<String> stateShower = line -> {};
    private Asker asker = new Asker() {};
    private final List<Runnable> farewells = new ArrayList<>();
    private final List<Runnable> fitWatchers = new ArrayList<>();

    /**
     * @throws vorlat.core.FolderInUseException when another life of the application runs on the folder, which stays
     *     as it was
     */
    public Demo(String stateFolder, int width, int height) {
        Phone.prepare(stateFolder);
        isFirstStart = !SettingsFile.exists();
        try (SettingsFile.Claim starting = SettingsFile.pointAt(service.startupHost())) {
            Phone.start();
        } catch (RuntimeException refused) {
            service.close();
            throw refused;
        }
        view = new EngineView(width, height);
        fingers = new Fingers(view);
        view.resume();
        MapActivity.open(view, map);
    }

    public static WorldPoint worldOf(Point place) {
        return new WorldPoint(place.worldX(), place.worldY());
    }

    public static Point placeOf(WorldPoint point) {
        return Point.ofWorld(point.x(), point.y());
    }

    /** Has the satellites see the user there, at a speed in metres a second and a course in degrees. */
    public static void reportFix(Point place, double speed, double course) {
        Gps.report(place.lat(), place.lon(), speed, course, GPS_ACCURACY_METRES);
    }

    /** Fails the tour's stop. */
    public static void check(boolean condition, String expectation) {
        if (!condition)
            throw new AssertionError("expected " + expectation);
    }

    /** Whether the phone is cut off from every network. */
    public static boolean isOffline() {
        return Radio.network() == Radio.Network.NONE;
    }

    /** Whether the map is on the screen, rather than a panorama. */
    public boolean isMapShowing() {
        return view.isShowing(CoreApplication.MAP_JOB);
    }

    /** Moves the map at once. */
    public void jumpTo(Point place, float zoom) {
        map.setPositionNoAnimationTo(place.worldX(), place.worldY(), zoom);
    }

    /** Fits the view to the places, with room around them for their markers. */
    public void showAll(List<WorldPoint> places) {
        if (places.isEmpty())
            return;
        IntSummaryStatistics across = places.stream().mapToInt(WorldPoint::x).summaryStatistics();
        IntSummaryStatistics down = places.stream().mapToInt(WorldPoint::y).summaryStatistics();
        int marginX = (int) (FIT_MARGIN * (across.getMax() - across.getMin()));
        int marginY = (int) (FIT_MARGIN * (down.getMax() - down.getMin()));
        fitWatchers.forEach(Runnable::run);
        map.showRegion(
                across.getMin() - marginX, across.getMax() + marginX, down.getMin() - marginY, down.getMax() + marginY);
    }

    /** Runs before each {@link #showAll} that moves the map. */
    public void beforeFit(Runnable watcher) {
        fitWatchers.add(watcher);
    }

    /** Tells the user: in the window's status line, or in the line of the tour's stop. */
    public void say(String text) {
        reporter.accept(text);
    }

    /** Hears what {@link #say} tells, on the main thread. */
    public void setReporter(Consumer<String> reporter) {
        this.reporter = reporter;
    }

    /**
     * Keeps what stands for a while, such as the network or a download, in sight in a line of its own, where the
     * messages that follow cannot push it away. An empty state takes the subject off the line.
     */
    public void show(String subject, String state) {
        if (state.isEmpty())
            states.remove(subject);
        else
            states.put(subject, state);
        stateShower.accept(stateLine());
    }

    /** The states that {@link #show} keeps in sight, as one line. */
    public String stateLine() {
        return String.join("; ", states.values());
    }

    /**
     * Leaves the next life on the state folder a note of something that this one does not keep, so that the next
     * start can tell what was lost; or takes the note back.
     */
    public void leaveNote(String name, boolean leave) {
        try {
            if (leave)
                Files.writeString(noteFile(name), "");
            else
                Files.deleteIfExists(noteFile(name));
        } catch (IOException notKept) {
            say("the next start cannot tell what it does not keep: " + notKept.getMessage());
        }
    }

    /** Whether the last life left that note, which is taken away, to be told once. */
    public boolean takeNote(String name) {
        try {
            return Files.deleteIfExists(noteFile(name));
        } catch (IOException stays) {
            return Files.exists(noteFile(name));
        }
    }

    private static Path noteFile(String name) {
        return Storage.folderOf(Storage.Root.DATA).resolve("left-" + name);
    }

    /** Hears each new {@link #stateLine}, on the main thread. */
    public void setStateShower(Consumer<String> shower) {
        stateShower = shower;
        shower.accept(stateLine());
    }

    /**
     * Asks the user, in the window, where the suggestion is chosen or written already; elsewhere the suggestion is the
     * answer. The answer comes on the main thread, or else the call that tells that the user declined; a question
     * asked while another is open gets neither, and the user is told to answer that one first.
     */
    public interface Asker {
        default void choose(
                String question, List<String> choices, String suggestion, Consumer<String> answer, Runnable declined) {
            answer.accept(suggestion);
        }

        default void write(String question, String suggestion, Consumer<String> answer, Runnable declined) {
            answer.accept(suggestion);
        }

        /**
         * While a question is open, brings it to the front and tells the user to answer it first, so that a press
         * that would ask another one can stop before it begins.
         */
        default boolean remindOfOpenQuestion() {
            return false;
        }
    }

    public Asker asker() {
        return asker;
    }

    public void setAsker(Asker asker) {
        this.asker = asker;
    }

    /**
     * Runs while the map is still open, when the application closes. What it leaves to the engine's threads is done
     * before the engine stops, which drops the tasks still queued on its worker.
     */
    public void beforeClose(Runnable farewell) {
        farewells.add(farewell);
    }

    /**
     * The map is paused before the application comes to rest, as a phone's is when it leaves the screen: it stores
     * its state as shown, and draws no more. Otherwise the animations and the tiles still on their way would be played
     * out frame by frame first, which takes seconds on a busy machine.
     */
    @Override
    public void close() {
        say(CLOSING);
        farewells.forEach(Runnable::run);
        view.pause();
        if (!Phone.settle(CLOSING_PATIENCE))
            say("the application closes before it came to rest: what it had still to store may be lost");
        view.close();
        Phone.stop();
        service.close();
    }
}
