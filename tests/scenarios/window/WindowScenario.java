package scenarios.window;

import desktop.Demo;
import desktop.Feature;
import desktop.features.Features;
import java.awt.Component;
import java.awt.Container;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.stream.Stream;
import javax.swing.JButton;
import javax.swing.JTextArea;
import org.junit.jupiter.api.AfterEach;
import phone.Phone;
import phone.Storage;
import scenarios.PhoneScenario;
import vorlat.core.CoreApplication;
import vorlat.vorlatorvik.location.MyLocationOverlay;

/**
 * The application as the window runs it, on the phone's folder, whose buttons a scenario presses and whose messages
 * it reads. Another life on the same folder finds what this one left.
 */
abstract class WindowScenario extends PhoneScenario {
    private static final int WIDTH = 480;
    private static final int HEIGHT = 640;
    /** What the engine writes a download's archive in, at the least: all but a reply's last block. */
    protected static final long BLOCK_BYTES = 256 * 1024;

    /** What the window has told, the newest last. */
    protected final List<String> told = new CopyOnWriteArrayList<>();
    protected Demo demo;
    protected Features features;
    private List<Feature.Button> buttons;

    /** Waits until the map has come to rest. */
    protected final void open() {
        demo = new Demo(Phone.folder().toString(), WIDTH, HEIGHT);
        demo.setReporter(told::add);
        features = new Features(demo);
        buttons = features.all().stream().flatMap(feature -> feature.buttons().stream()).toList();
        Phone.settle();
    }

    /** As the window does, on the main thread, with the map on the screen. */
    protected final void press(String label) {
        button(label).action().run();
    }

    /** As the window does, on the main thread, whatever is on the screen. */
    protected final void pressOverAnything(String label) {
        button(label).press(demo);
    }

    private Feature.Button button(String label) {
        return buttons.stream()
                .filter(button -> button.label().equals(label))
                .findFirst()
                .orElseThrow(() -> new AssertionError("no button " + label));
    }

    /** In the window's order. */
    protected final List<String> labels() {
        return buttons.stream().map(Feature.Button::label).toList();
    }

    /**
     * Starts the map's job anew on the same controller, as a phone does when it makes the map's screen again; the
     * engine then starts a map of its own with nothing of the last one's routes.
     */
    protected final void restartMap() {
        demo.map.nativeInit();
        demo.view.stopJob();
        demo.view.startJob(CoreApplication.MAP_JOB);
        MyLocationOverlay.installArrow();
    }

    /** What the window tells while it handles the button. */
    protected final List<String> toldBy(String label) {
        int before = told.size();
        press(label);
        return List.copyOf(told.subList(before, told.size()));
    }

    protected final String lastTold() {
        return told.isEmpty() ? "" : told.get(told.size() - 1);
    }

    protected final boolean hasTold(String part) {
        return told.stream().anyMatch(line -> line.contains(part));
    }

    @AfterEach
    protected final void close() {
        if (demo != null)
            demo.close();
        demo = null;
    }

    /** The window's buttons, in a content that Window.contentOf made. */
    protected static List<JButton> buttonsIn(Container container) {
        List<JButton> found = new ArrayList<>();
        for (Component child : container.getComponents()) {
            if (child.getClass() == JButton.class)
                found.add((JButton) child);
            else if (child instanceof Container inner)
                found.addAll(buttonsIn(inner));
        }
        return found;
    }

    /** Where the window shows its messages. */
    protected static JTextArea messagesIn(Container container) {
        for (Component child : container.getComponents()) {
            if (child instanceof JTextArea area)
                return area;
            if (child instanceof Container inner && messagesIn(inner) != null)
                return messagesIn(inner);
        }
        return null;
    }

    /** Of the one archive that the downloads folder holds, or 0. */
    protected static long archiveSize() {
        Path downloads = Storage.folderOf(Storage.Root.DATA).resolve("downloads");
        if (!Files.isDirectory(downloads))
            return 0;
        try (Stream<Path> files = Files.walk(downloads)) {
            Optional<Path> archive = files.filter(file -> file.toString().endsWith(".zip")).findFirst();
            return archive.isPresent() ? Files.size(archive.get()) : 0;
        } catch (IOException | UncheckedIOException vanished) {
            // A job's folder, or a state file being replaced in it, may be going as it is walked.
            return 0;
        }
    }
}
