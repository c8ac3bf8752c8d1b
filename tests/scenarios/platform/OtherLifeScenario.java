package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.concurrent.locks.LockSupport;
import org.junit.jupiter.api.Test;
import phone.Phone;
import scenarios.PhoneScenario;

/** A process that a scenario starts ends, whether its own method fails or the process that started it goes first. */
class OtherLifeScenario extends PhoneScenario {
    /** Where a life tells the process number of the one that it started. */
    private static final String STARTED = "started-life";

    @Test
    void aLifeWhoseMethodThrowsExitsWithAFailureThoughAThreadOfItsOwnRuns() throws Exception {
        OtherLife life = startInAnotherProcess("leaveAThreadAndFail");
        Phone.await("the end of the failed life", life::hasEnded);
        assertEquals(1, life.waitFor());
    }

    @Test
    void aLifeEndsWhenTheProcessThatStartedItHasGone() throws Exception {
        OtherLife starter = startInAnotherProcess("startALifeAndStay");
        Path told = Phone.folder().resolve(STARTED);
        Phone.await("the life that it started", () -> Files.exists(told));
        ProcessHandle started = ProcessHandle.of(Long.parseLong(Files.readString(told))).orElseThrow();
        try {
            starter.kill();
            Phone.await("the end of the life that it started", () -> !started.isAlive());
        } finally {
            started.destroyForcibly();
        }
    }

    void leaveAThreadAndFail() {
        // As a window or a service left open would.
        new Thread(OtherLifeScenario::stay, "left running").start();
        throw new AssertionError("a failure planned by the scenario");
    }

    void startALifeAndStay() throws IOException {
        OtherLife life = startInAnotherProcess("stay");
        Path told = Phone.folder().resolve(STARTED);
        Path writing = Files.writeString(told.resolveSibling(STARTED + ".new"), Long.toString(life.pid()));
        Files.move(writing, told, StandardCopyOption.ATOMIC_MOVE);
        stay();
    }

    static void stay() {
        while (true)
            LockSupport.park();
    }
}
