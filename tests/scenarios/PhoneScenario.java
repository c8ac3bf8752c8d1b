package scenarios;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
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
    protected final Process startInAnotherProcess(String method) throws IOException {
        List<String> command = new ArrayList<>();
        command.add(ProcessHandle.current().info().command().orElseThrow());
        command.addAll(ManagementFactory.getRuntimeMXBean().getInputArguments());
        command.add("-Djava.class.path=" + System.getProperty("java.class.path"));
        command.addAll(List.of(PhoneScenario.class.getName(), getClass().getName(), method, Phone.folder().toString()));
        return new ProcessBuilder(command).inheritIO().start();
    }

    protected final void runInAnotherProcess(String method) throws IOException, InterruptedException {
        assertEquals(0, startInAnotherProcess(method).waitFor(), "exit status of " + method);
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
