package scenarios.platform;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.os.Looper;
import java.time.Duration;
import java.util.concurrent.CompletableFuture;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import scenarios.PhoneScenario;
import vorlat.core.CoreApplication;
import vorlat.core.Events;

class StartScenario extends PhoneScenario {
    @Test
    void startsOnceAndReportsItsBuild() {
        assertEquals(0, CoreApplication.init(33, "vorlatmaps", "9.1", "", "c0ffee", "01.02.2003"));
        assertEquals("vorlatmaps", CoreApplication.getAppNameFromNative());
        assertEquals("9.1;:;c0ffee;01.02.2003", CoreApplication.getAppBuildIdFromNative());

        assertThrows(RuntimeException.class, Phone::start);
        assertEquals(0, CoreApplication.shutdown());
        assertEquals(0, CoreApplication.shutdown());
    }

    @Test
    void refusesToStartOnAThreadWithoutALooper() {
        RuntimeException refusal =
                CompletableFuture.supplyAsync(() -> assertThrows(RuntimeException.class, Phone::start)).join();
        assertEquals("Error: tarvenko initialization failed", refusal.getMessage());
        assertThrows(RuntimeException.class, Phone::start, "the engine stays down");
        assertEquals(0, CoreApplication.shutdown());
    }

    @Test
    void nonsenseFromJavaIsHarmless() {
        Events.post(Events.RESUME);
        Phone.start();
        CoreApplication.postEvent(null);
        Events.post();
        Events.post(Events.GESTURE, 1);
        Events.post(Events.GPS_FIX);
        Events.post(-7, 1, 2, 3, 4, 5, 6, 7, 8, 9);
        CoreApplication.unregisterCurrentThread();
        CoreApplication.doRedraw();
        assertEquals(-1, CoreApplication.doStartJob(99));
        assertEquals(-1, CoreApplication.doStopJob(99));
        Phone.runPending();

        Phone.stop();
        Events.post(Events.PAUSE);
    }

    @Test
    void otherThreadsGetAQueueOrBorrowTheMainOne() {
        Phone.start();
        Phone.runPending();
        int before = CoreApplication.wakeUpCount();
        Runnable post = () -> Events.post(Events.ORIENTATION);

        CompletableFuture.runAsync(post).join();
        assertEquals(before, CoreApplication.wakeUpCount(), "a stranger's event goes nowhere");

        CompletableFuture
                .runAsync(() -> {
                    Looper.prepare();
                    CoreApplication.registerCurrentThread();
                    post.run();
                    CoreApplication.unregisterCurrentThread();
                })
                .join();
        assertEquals(before + 1, CoreApplication.wakeUpCount());

        CoreApplication.registerCurrentThreadAsMain();
        CompletableFuture.runAsync(post).join();
        CoreApplication.unregisterCurrentThreadAsMain();
        assertEquals(before + 2, CoreApplication.wakeUpCount());
    }

    @Test
    void engineAndHostShareOneClock() {
        Phone.start();
        Clock.stop();
        long start = CoreApplication.kdGetTimeUST();
        assertTrue(Math.abs(start / 1_000_000 - System.currentTimeMillis()) < 60_000);
        Phone.advance(Duration.ofHours(1));
        assertEquals(start + Duration.ofHours(1).toNanos(), CoreApplication.kdGetTimeUST());
    }

    @Test
    void exitWithoutShutdownIsClean() throws Exception {
        runInAnotherProcess("startAndExit");
        runInAnotherProcess("startAndQuit");
    }

    void startAndExit() {
        Phone.start();
        System.exit(0);
    }

    void startAndQuit() {
        Phone.start();
        Events.post(Events.QUIT);
        Phone.runPending();
        throw new AssertionError("the engine did not quit");
    }
}
