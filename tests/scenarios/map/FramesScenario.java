package scenarios.map;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.time.Duration;
import org.junit.jupiter.api.Test;
import phone.Clock;
import phone.Phone;
import vorlat.core.CoreApplication;
import vorlat.core.Events;
import vorlat.vorlatorvik.MapView;

/** Frames come while something changes, and only then. */
final class FramesScenario extends CodedMapScenario {
    private static final Duration SECOND = Duration.ofSeconds(1);

    @Test
    void aNewViewDrawsNothingUntilItIsResumed() {
        startApplication();
        Phone.settle();
        map.nativeInit();
        CoreApplication.doStopJob(CoreApplication.MAP_JOB);
        CoreApplication.doStartJob(CoreApplication.MAP_JOB);
        CoreApplication.doStartJob(CoreApplication.MAP_JOB);
        MapView.doNotifyRepaint();
        assertEquals(0, framesIn(SECOND));

        Events.post(Events.VIEW_RESUMED);
        Phone.settle();
        assertShowsTilesOf(15);
    }

    @Test
    void aMapAtRestDrawsNothingAlsoAfterAnInstantaneousTap() {
        openMap();
        assertEquals(0, framesIn(SECOND.multipliedBy(5)));

        view.fingersDown(100, 100);
        view.fingersLifted(100, 100);
        Phone.advance(SECOND);
        assertEquals(0, framesIn(SECOND.multipliedBy(5)));
    }

    @Test
    void aDragBringsSixtyFramesASecondUntilItEnds() {
        openMap();
        Clock.stop();
        view.fingersDown(100, 100);
        view.fingersMoved(160, 100);
        assertEquals(60, framesIn(SECOND), 2);

        view.fingersLifted(160, 100);
        Phone.settle();
        assertEquals(0, framesIn(SECOND.multipliedBy(5)));
    }

    @Test
    void aClockThatStepsBackDelaysNoFrame() {
        openMap();
        Clock.stop();
        Clock.set(Clock.now() - Duration.ofHours(1).toNanos());
        MapView.doNotifyRepaint();
        assertEquals(1, framesIn(Duration.ofMillis(20)));
    }

    private int framesIn(Duration duration) {
        int before = view.frameCount();
        Phone.advance(duration);
        return view.frameCount() - before;
    }
}
