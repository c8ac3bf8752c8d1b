package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.os.Looper;
import desktop.Demo;
import desktop.Window;
import java.awt.AWTException;
import java.awt.Component;
import java.awt.Container;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Toolkit;
import java.awt.event.KeyEvent;
import java.awt.event.WindowEvent;
import java.awt.geom.Rectangle2D;
import java.io.BufferedReader;
import java.io.IOException;
import java.lang.ProcessBuilder.Redirect;
import java.lang.management.ManagementFactory;
import java.lang.reflect.InvocationTargetException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.TimeUnit;
import java.util.function.BiConsumer;
import java.util.function.BooleanSupplier;
import java.util.function.Supplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JFrame;
import javax.swing.JTextArea;
import javax.swing.SwingUtilities;
import javax.swing.text.BadLocationException;
import org.junit.jupiter.api.Test;
import phone.Phone;
import phone.Storage;
import scenarios.PhoneScenario;

/**
 * The window on a real X server, in a process of its own, closed as a person or the desktop closes it: the map's state
 * is kept, and the process ends.
 */
class ClosingScenario extends PhoneScenario {
    private static final String TITLE = "Vorlat Maps";
    private static final String REFUSAL_TITLE = TITLE + " cannot start";
    private static final String REFUSAL_START = "Another window of " + TITLE + " is open on ";
    private static final int REFUSED_STATUS = 1;
    private static final Pattern STARTUP_HOST = Pattern.compile("http://127\\.0\\.0\\.1:\\d+/startup/");
    /** Time to start the Java VM, open the map and show the window, on a busy machine. */
    private static final long SHOWS_WITHIN_SECONDS = 120;
    private static final long POLL_MILLISECONDS = 100;
    private static final int REVIEW_WIDTH = 480;
    private static final int REVIEW_HEIGHT = 640;
    private static final int FAILED_STATUS = 2;

    @Test
    void theWindowDestroyedFromOutsideOrClosedWithCtrlQEndsTheProgramAndKeepsTheMapsState() throws Exception {
        Path state = Storage.folderOf(Storage.Root.DATA).resolve("userstate");
        try (XServer screen = XServer.start()) {
            Life first = screen.run();
            String window = screen.awaitWindow(first.process());
            assertFalse(Files.exists(state), "no state saved while the window is open");
            screen.xdotool("windowclose", window);
            first.assertEnds("after its window was destroyed");
            assertTrue(Files.exists(state), "the map's state saved");
            byte[] leftAt = Files.readAllBytes(state);

            // The second life opens where the first left the map, and leaves it there.
            Life second = screen.run();
            String again = screen.awaitWindow(second.process());
            screen.awaitFocusIn(again, second.process());
            screen.xdotool("key", "ctrl+q");
            second.assertEnds("after Ctrl+Q");
            assertArrayEquals(leftAt, Files.readAllBytes(state));
        }
    }

    @Test
    void aSecondWindowOnTheFolderSaysWhichOneIsInUseAndGoesWithoutChangingIt() throws Exception {
        Path data = Storage.folderOf(Storage.Root.DATA);
        Path errors = Phone.folder().resolveSibling(Phone.folder().getFileName() + ".errors");
        try (XServer screen = XServer.start()) {
            Life first = screen.run();
            String window = screen.awaitWindow(first.process());
            String host = startupHostIn(data.resolve("settings"));

            Life second = screen.run(Redirect.to(errors.toFile()));
            String refusal = screen.awaitWindow(second.process(), REFUSAL_TITLE);
            screen.awaitFocusIn(refusal, second.process());
            screen.xdotool("key", "Return");
            assertEquals(REFUSED_STATUS, second.awaitEnd(), "exit status after its message was read");
            // The folder that it was started on, and only the way that the user has: to close the first window.
            String refused = REFUSAL_START + Phone.folder() + ". Close it first.";
            assertTrue(Files.readString(errors).lines().anyMatch(refused::equals), Files.readString(errors));
            assertEquals(host, startupHostIn(data.resolve("settings")), "the first window's service");

            screen.xdotool("windowclose", window);
            first.assertEnds("after its window was destroyed");
        } finally {
            Files.deleteIfExists(errors);
        }
    }

    /**
     * The questions of a review leave the window's own closing alone: the desktop's close of the window and Ctrl+Q in
     * the question both end the program. Cancel, and the desktop's close of the question, say that nothing was sent.
     */
    @Test
    void theWindowClosesWhileAReviewIsAskedForAndADeclinedReviewSaysItWasNotSent() throws Exception {
        try (XServer screen = XServer.start()) {
            for (String closing : List.of("closeTheWindowWhileAReviewIsAskedFor", "pressCtrlQWhileAReviewIsAskedFor")) {
                Life life = screen.run(closing);
                if (!life.process().waitFor(SHOWS_WITHIN_SECONDS, TimeUnit.SECONDS)) {
                    life.process().destroyForcibly().waitFor();
                    throw new AssertionError("the window still open after " + closing);
                }
                life.assertEnds("after " + closing);
                assertEquals(2, life.told().stream().filter(line -> line.endsWith(" was not sent")).count(),
                        String.join("\n", life.told()));
            }
        }
    }

    /**
     * As the desktop closes a window: the close that the window manager asks for reaches Java as this event, which a
     * dialog that blocks the window keeps from it.
     */
    void closeTheWindowWhileAReviewIsAskedFor() {
        whileAReviewIsAskedFor((frame, words) -> askToClose(frame));
    }

    void pressCtrlQWhileAReviewIsAskedFor() {
        whileAReviewIsAskedFor((frame, words) -> {
            Phone.await("the keyboard's focus in the question", () -> onSwing(words::isFocused));
            try {
                Robot keys = new Robot();
                keys.keyPress(KeyEvent.VK_CONTROL);
                keys.keyPress(KeyEvent.VK_Q);
                keys.keyRelease(KeyEvent.VK_Q);
                keys.keyRelease(KeyEvent.VK_CONTROL);
            } catch (AWTException noKeys) {
                throw new AssertionError(noKeys);
            }
        });
    }

    /**
     * Opens the window, and asks for a review of the nearest cafe thrice: its stars are declined with Cancel, then with
     * the question's own close, and the third time its words are asked for, which show whole; a fourth ask meanwhile
     * is told only that a question is open, and declines nothing. The closing comes then, and the window is to end. The
     * program ends with a status that tells how that went.
     */
    private static void whileAReviewIsAskedFor(BiConsumer<JFrame, JDialog> closing) {
        try (Demo demo = new Demo(Phone.folder().toString(), REVIEW_WIDTH, REVIEW_HEIGHT)) {
            JComponent content = Window.contentOf(demo);
            JFrame frame = onSwing(() -> Window.open(content));
            click(content, "Cafes");
            Phone.await("the cafes",
                    () -> onSwing(() -> WindowScenario.messagesIn(content).getText()).contains("the nearest is"));
            click(content, "Write a review");
            click(optionsOf(awaitQuestion(frame)).get(1));
            click(content, "Write a review");
            JDialog stars = awaitQuestion(frame);
            askToClose(stars);
            click(content, "Write a review");
            click(optionsOf(awaitQuestion(frame)).get(0));
            JDialog words = awaitQuestion(frame);
            assertTrue(onSwing(() -> showsWhole(words)), "the words shown whole");
            click(content, "Write a review");
            Phone.await("the word that a question is open",
                    () -> onSwing(() -> WindowScenario.messagesIn(content).getText()).contains("a question is open"));
            String told = onSwing(() -> WindowScenario.messagesIn(content).getText());
            assertEquals(3, told.lines().filter(line -> line.startsWith("writing your review of ")).count(), told);
            closing.accept(frame, words);
            Looper.loop();
        } catch (Throwable failure) {
            failure.printStackTrace();
            System.exit(FAILED_STATUS);
        }
        System.exit(0);
    }

    /** As the desktop asks a window to close. */
    private static void askToClose(java.awt.Window window) {
        Toolkit.getDefaultToolkit().getSystemEventQueue().postEvent(
                new WindowEvent(window, WindowEvent.WINDOW_CLOSING));
    }

    /** The one question open over the window, once it shows. */
    private static JDialog awaitQuestion(JFrame frame) {
        JDialog[] open = {null};
        Phone.await("a question", () -> onSwing(() -> {
            List<JDialog> shown = Arrays.stream(frame.getOwnedWindows())
                                          .filter(window -> window instanceof JDialog && window.isShowing())
                                          .map(window -> (JDialog) window)
                                          .toList();
            open[0] = shown.size() == 1 ? shown.get(0) : null;
            return open[0] != null;
        }));
        return open[0];
    }

    /** OK, then Cancel. */
    private static List<JButton> optionsOf(JDialog question) {
        return onSwing(() -> WindowScenario.buttonsIn(question.getContentPane()));
    }

    private static boolean showsWhole(JDialog question) {
        JTextArea words = (JTextArea) componentsIn(question.getContentPane())
                                  .stream()
                                  .filter(component -> component instanceof JTextArea)
                                  .findFirst()
                                  .orElseThrow();
        try {
            Rectangle2D end = words.modelToView2D(words.getDocument().getLength());
            Rectangle shown = words.getVisibleRect();
            return !words.getText().isBlank() && end.getMaxX() <= shown.getMaxX() && end.getMaxY() <= shown.getMaxY();
        } catch (BadLocationException impossible) {
            throw new AssertionError(impossible);
        }
    }

    private static List<Component> componentsIn(Container container) {
        List<Component> found = new ArrayList<>();
        for (Component child : container.getComponents()) {
            found.add(child);
            if (child instanceof Container inner)
                found.addAll(componentsIn(inner));
        }
        return found;
    }

    private static void click(JComponent content, String label) {
        click(onSwing(()
                              -> WindowScenario.buttonsIn(content)
                                         .stream()
                                         .filter(button -> button.getText().equals(label))
                                         .findFirst()
                                         .orElseThrow()));
    }

    private static void click(JButton button) {
        onSwing(() -> {
            button.doClick();
            return null;
        });
    }

    private static <T> T onSwing(Supplier<T> question) {
        List<T> answer = new ArrayList<>();
        try {
            SwingUtilities.invokeAndWait(() -> answer.add(question.get()));
        } catch (InterruptedException | InvocationTargetException failed) {
            throw new AssertionError(failed);
        }
        return answer.get(0);
    }

    /** The first window's engine adds to its settings as it runs, but keeps the host that its window gave it. */
    private static String startupHostIn(Path settings) throws IOException {
        Matcher host = STARTUP_HOST.matcher(new String(Files.readAllBytes(settings), StandardCharsets.ISO_8859_1));
        assertTrue(host.find(), "a start-up host in the settings");
        return host.group();
    }

    /** The window's process, and what it has told on its standard output. */
    private record Life(Process process, Thread reader, List<String> told) {
        static Life of(Process process) {
            List<String> told = new CopyOnWriteArrayList<>();
            Thread reader = new Thread(() -> process.inputReader().lines().forEach(line -> {
                System.out.println(line);
                told.add(line);
            }));
            reader.start();
            return new Life(process, reader, told);
        }

        /**
         * The window says that it closes, and ends once it has stored what it holds. How long that takes depends on
         * the machine; the window says so when it gives up waiting for the application to rest.
         */
        void assertEnds(String when) throws InterruptedException {
            assertEquals(0, awaitEnd(), "exit status " + when);
            assertTrue(told.contains(Demo.CLOSING), "the word that it closes " + when + ": " + told);
            assertTrue(told.stream().noneMatch(line -> line.contains("before it came to rest")),
                    "the application came to rest " + when + ": " + told);
        }

        /** Its exit status, once it and what it told have ended. */
        int awaitEnd() throws InterruptedException {
            int status = process.waitFor();
            reader.join();
            return status;
        }
    }

    /** Xvfb on a display that it finds free, which the machine's packages bring. */
    private record XServer(Process server, String display) implements AutoCloseable {
        static XServer start() throws IOException {
            Process server;
            try {
                // Without -noreset the server resets when its last client goes, and a window that connects during
                // the reset, as the second life's may on a busy machine, is refused.
                server = new ProcessBuilder("Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset")
                                 .redirectError(Redirect.DISCARD)
                                 .start();
            } catch (IOException missing) {
                throw new AssertionError("Xvfb, which scripts/install-packages installs, does not start", missing);
            }
            BufferedReader output = server.inputReader();
            String number = output.readLine();
            if (number == null) {
                server.destroyForcibly();
                throw new AssertionError("Xvfb found no display");
            }
            return new XServer(server, ":" + number.strip());
        }

        /** The window as the user starts it, on the phone's state folder. */
        Life run() throws IOException {
            return run(Redirect.INHERIT);
        }

        /** The same, with what it prints as errors sent there. */
        Life run(Redirect errors) throws IOException {
            return run(errors, List.of("desktop.Window", Phone.folder().toString()));
        }

        /** A method of the scenario on the phone's state folder, with the display. */
        Life run(String method) throws IOException {
            return run(Redirect.INHERIT, List.of(PhoneScenario.class.getName(), ClosingScenario.class.getName(), method,
                                                 Phone.folder().toString()));
        }

        private Life run(Redirect errors, List<String> program) throws IOException {
            List<String> command = new ArrayList<>();
            command.add(ProcessHandle.current().info().command().orElseThrow());
            // The JDK's own drawing on a real display warns under -Xcheck:jni without a stack, so that no warning
            // could be told from one about our code; the other scenarios check the same code headless.
            for (String option : ManagementFactory.getRuntimeMXBean().getInputArguments()) {
                if (!option.startsWith("-Djava.awt.headless") && !option.equals("-Xcheck:jni"))
                    command.add(option);
            }
            command.add("-Djava.class.path=" + System.getProperty("java.class.path"));
            command.addAll(program);
            ProcessBuilder builder = new ProcessBuilder(command).redirectError(errors);
            builder.environment().put("DISPLAY", display);
            return Life.of(builder.start());
        }

        /** Its X window, once it is shown. */
        String awaitWindow(Process window) throws Exception {
            return awaitWindow(window, TITLE);
        }

        /** Its X window of that title, once it is shown. */
        String awaitWindow(Process window, String title) throws Exception {
            String[] found = {""};
            await(window, "its window " + title + " shown", () -> {
                found[0] = query("search", "--onlyvisible", "--name", "^" + title + "$").orElse("");
                return !found[0].isEmpty();
            });
            return found[0].lines().findFirst().orElseThrow();
        }

        /** Until the keyboard's focus is on the window or one of its own windows. */
        void awaitFocusIn(String window, Process program) throws Exception {
            await(program, "the keyboard's focus in the window", () -> {
                Optional<String> focus = query("getwindowfocus", "-f");
                return focus.isPresent() && (focus.get().equals(window) || isChildOf(focus.get(), window));
            });
        }

        private boolean isChildOf(String child, String parent) {
            Optional<String> tree = run("xwininfo", "-children", "-id", child);
            return tree.isPresent()
                    && tree.get().lines().anyMatch(line
                            -> line.strip().startsWith("Parent window id: ")
                                       && Long.decode(line.strip().split(" ")[3]) == Long.parseLong(parent));
        }

        void xdotool(String... arguments) {
            List<String> command = new ArrayList<>(List.of(arguments));
            command.add(0, "xdotool");
            assertTrue(run(command.toArray(String[] ::new)).isPresent(), String.join(" ", command));
        }

        /** What xdotool prints, if it succeeds. */
        private Optional<String> query(String... arguments) {
            List<String> command = new ArrayList<>(List.of(arguments));
            command.add(0, "xdotool");
            return run(command.toArray(String[] ::new));
        }

        private Optional<String> run(String... command) {
            try {
                ProcessBuilder builder = new ProcessBuilder(command).redirectError(Redirect.DISCARD);
                builder.environment().put("DISPLAY", display);
                Process tool = builder.start();
                String output = new String(tool.getInputStream().readAllBytes()).strip();
                return tool.waitFor() == 0 ? Optional.of(output) : Optional.empty();
            } catch (IOException missing) {
                throw new AssertionError(
                        command[0] + ", which scripts/install-packages installs, does not run", missing);
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
                throw new AssertionError(interrupted);
            }
        }

        /** Fails at once when the program ends first. */
        private static void await(Process program, String what, BooleanSupplier condition) throws Exception {
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(SHOWS_WITHIN_SECONDS);
            while (!condition.getAsBoolean()) {
                if (program.waitFor(POLL_MILLISECONDS, TimeUnit.MILLISECONDS))
                    throw new AssertionError(
                            "the program ended, with status " + program.exitValue() + ", before " + what);
                if (System.nanoTime() > deadline) {
                    program.destroyForcibly().waitFor();
                    throw new AssertionError("no " + what + " within " + SHOWS_WITHIN_SECONDS + " s");
                }
            }
        }

        @Override
        public void close() throws InterruptedException {
            server.destroy();
            server.waitFor();
        }
    }
}
