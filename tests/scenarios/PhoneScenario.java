package scenarios;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.BufferedReader;
import java.io.IOException;
import java.lang.ProcessBuilder.Redirect;
import java.lang.management.ManagementFactory;
import java.lang.reflect.Constructor;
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

    @AfterEach
    final void stopPhone() {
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
        return new OtherLife(new ProcessBuilder(command).redirectError(Redirect.INHERIT).start());
    }

    protected final void runInAnotherProcess(String method) throws IOException, InterruptedException {
        assertEquals(0, startInAnotherProcess(method).waitFor(), "exit status of " + method);
    }

    /**
     * A process started by {@link #startInAnotherProcess}, whose output is copied to ours a line at a time. The Java
     * VM prints a -Xcheck:jni warning and its stack one after the other, so a kill can fall between the two: a warning
     * that ends the output of a killed process is left out, since nothing can tell whose it was.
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

    public static void main(String[] arguments) throws ReflectiveOperationException {
        Class<?> type = Class.forName(arguments[0]);
        Constructor<?> constructor = type.getDeclaredConstructor();
        Method method = type.getDeclaredMethod(arguments[1]);
        constructor.setAccessible(true);
        method.setAccessible(true);

        Phone.prepare(arguments[2]);
        try {
            method.invoke(constructor.newInstance());
        } finally {
            Phone.stop();
        }
    }
}
