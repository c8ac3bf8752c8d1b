package scenarios.window;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import desktop.Demo;
import java.io.BufferedReader;
import java.io.IOException;
import java.lang.ProcessBuilder.Redirect;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.TimeUnit;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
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
    private static final int REFUSED_STATUS = 1;
    private static final Pattern STARTUP_HOST = Pattern.compile("http://127\\.0\\.0\\.1:\\d+/startup/");
    /** Time to start the Java VM, open the map and show the window, on a busy machine. */
    private static final long SHOWS_WITHIN_SECONDS = 120;
    private static final long POLL_MILLISECONDS = 100;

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
            assertTrue(Files.readString(errors).contains(data.toString()), Files.readString(errors));
            assertEquals(host, startupHostIn(data.resolve("settings")), "the first window's service");

            screen.xdotool("windowclose", window);
            first.assertEnds("after its window was destroyed");
        } finally {
            Files.deleteIfExists(errors);
        }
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
            List<String> command = new ArrayList<>();
            command.add(ProcessHandle.current().info().command().orElseThrow());
            // The JDK's own drawing on a real display warns under -Xcheck:jni without a stack, so that no warning
            // could be told from one about our code; the other scenarios check the same code headless.
            for (String option : ManagementFactory.getRuntimeMXBean().getInputArguments()) {
                if (!option.startsWith("-Djava.awt.headless") && !option.equals("-Xcheck:jni"))
                    command.add(option);
            }
            command.add("-Djava.class.path=" + System.getProperty("java.class.path"));
            command.addAll(List.of("desktop.Window", Phone.folder().toString()));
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
