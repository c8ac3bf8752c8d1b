package scenarios;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.ProcessBuilder.Redirect;
import java.lang.management.ManagementFactory;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.io.TempDir;
import phone.Phone;

/** A phone with an empty state folder, on which the scenario starts the shipped library when it is ready to. */
public abstract class PhoneScenario {
    @BeforeEach
    final void preparePhone(@TempDir Path folder) {
        Phone.prepare(folder.toString());
    }

    /** Those that this scenario started. */
    private final List<OtherLife> otherLives = new ArrayList<>();

    @AfterEach
    final void stopPhone() throws InterruptedException {
        // Whatever the outcome: a process left running would hold the folder, and outlive the test.
        for (OtherLife life : otherLives)
            life.kill();
        Phone.stop();
    }

    /**
     * Starts another process on the same state folder, which calls a method of this scenario without any fixture.
     * The engine starts once in a process, so this is how it gets an earlier life, or one that can be killed.
     */
    protected final OtherLife startInAnotherProcess(String method) throws IOException {
        return startInAnotherProcess(List.of(), method);
    }

    /** The same, through a command that runs the rest of its arguments, as one that sets up the process's world. */
    protected final OtherLife startInAnotherProcess(List<String> wrapper, String method) throws IOException {
        List<String> command = new ArrayList<>(wrapper);
        command.add(ProcessHandle.current().info().command().orElseThrow());
        command.addAll(ManagementFactory.getRuntimeMXBean().getInputArguments());
        command.add("-Djava.class.path=" + System.getProperty("java.class.path"));
        command.addAll(List.of(PhoneScenario.class.getName(), getClass().getName(), method, Phone.folder().toString()));
        OtherLife life = new OtherLife(new ProcessBuilder(command).redirectError(Redirect.INHERIT).start());
        otherLives.add(life);
        return life;
    }

    protected final void runInAnotherProcess(String method) throws IOException, InterruptedException {
        assertEquals(0, startInAnotherProcess(method).waitFor(), "exit status of " + method);
    }

    /**
     * A process started by {@link #startInAnotherProcess}, whose output is copied to ours a line at a time. It ends
     * with the scenario, and at once if this process ends first, however that comes. The Java VM prints a -Xcheck:jni
     * warning and its stack one after the other, so a kill can fall between the two: a warning that ends the output of
     * a killed process is left out, since nothing can tell whose it was.
     */
    protected static final class OtherLife {
        private final Process process;
        private final Thread copier;
        private volatile boolean killed;

        private OtherLife(Process process) {
            this.process = process;
            copier = new Thread(this::copyOutput, "output of another process");
            copier.start();
        }

        public int waitFor() throws InterruptedException {
            int status = process.waitFor();
            copier.join();
            return status;
        }

        public boolean hasEnded() {
            return !process.isAlive();
        }

        public long pid() {
            return process.pid();
        }

        public void kill() throws InterruptedException {
            killed = true;
            process.destroyForcibly().waitFor();
            copier.join();
        }

        private void copyOutput() {
            try (BufferedReader output = process.inputReader()) {
                String held = null;
                for (String line; (line = output.readLine()) != null; held = line) {
                    if (held != null)
                        System.out.println(held);
                }
                if (held != null && !(killed && held.contains("WARNING")))
                    System.out.println(held);
            } catch (IOException closed) {
                // The process is gone; what it printed so far has been passed on.
            }
            System.out.flush();
        }
    }

    /**
     * The other life's own. It exits with status 1 once the method has thrown, whatever threads it left running, and
     * at once when the process that started it has gone, which closes its standard input. After a method that returned
     * the Java VM has to exit by itself.
     */
    public static void main(String[] arguments) throws ReflectiveOperationException {
        endWhenTheStarterHasGone();
        Class<?> type = Class.forName(arguments[0]);
        Constructor<?> constructor = type.getDeclaredConstructor();
        Method method = type.getDeclaredMethod(arguments[1]);
        constructor.setAccessible(true);
        method.setAccessible(true);

        Phone.prepare(arguments[2]);
        try {
            method.invoke(constructor.newInstance());
        } catch (InvocationTargetException failure) {
            failure.getCause().printStackTrace();
            stopAndHalt();
        } catch (ReflectiveOperationException | RuntimeException | Error failure) {
            failure.printStackTrace();
            stopAndHalt();
        }
        Phone.stop();
    }

    private static void stopAndHalt() {
        try {
            Phone.stop();
        } finally {
            System.out.flush();
            System.err.flush();
            Runtime.getRuntime().halt(1);
        }
    }

    private static void endWhenTheStarterHasGone() {
        Thread watch = new Thread(() -> {
            try {
                System.in.transferTo(OutputStream.nullOutputStream());
            } catch (IOException closed) {
                // Gone as well.
            }
            Runtime.getRuntime().halt(1);
        }, "the starter's watch");
        watch.setDaemon(true);
        watch.start();
    }
}
