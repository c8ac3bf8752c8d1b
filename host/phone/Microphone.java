package phone;

import android.media.AudioRecord;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.function.BooleanSupplier;

/** What the phone hears. Every recording starts at the beginning of the sound, and silence follows it. Thread-safe. */
public final class Microphone {
    private static final List<AudioRecord> OPEN = new ArrayList<>();
    private static final Duration STEP = Duration.ofMillis(100);
    private static final Duration PATIENCE = Duration.ofMinutes(1);
    private static byte[] sound = new byte[0];
    private static boolean available = true;

    private Microphone() {}

    /**
     * For the recordings that are opened from now on; the bytes are served as they are, in whatever format is asked.
     */
    public static synchronized void play(byte[] pcm) {
        sound = pcm.clone();
    }

    /** While it is not available, it refuses to open. */
    public static synchronized void setAvailable(boolean usable) {
        available = usable;
    }

    public static synchronized boolean isAvailable() {
        return available;
    }

    public static synchronized boolean isOpen() {
        return !OPEN.isEmpty();
    }

    /** Android's number for the source that the latest open recording asked for. */
    public static synchronized int source() {
        return OPEN.get(OPEN.size() - 1).getAudioSource();
    }

    /**
     * Moves the stopped clock on, no faster than the engine's capture thread follows, until the condition holds or the
     * microphone is closed. Main thread only.
     */
    public static void recordUntil(BooleanSupplier condition) {
        for (long steps = PATIENCE.dividedBy(STEP); isOpen() && !condition.getAsBoolean(); steps--) {
            if (steps == 0)
                throw new AssertionError("the recording does not end");
            // The engine collects the sound on a timer of the main thread: the capture thread stores what is due
            // before that timer runs, or the timer would find it only a step later.
            Phone.advance(STEP, "the capture thread", Microphone::isDrained);
            Phone.await("the capture thread", Microphone::isDrained);
            // The capture thread posts what it decided before it asks for more; that is handled before the
            // microphone is looked at again, or the clock would move on past the moment the recording ended.
            Phone.runPending();
        }
    }

    public static void recordToTheEnd() {
        recordUntil(() -> false);
    }

    public static synchronized byte[] open(AudioRecord recording) {
        OPEN.add(recording);
        return sound;
    }

    public static synchronized void close(AudioRecord recording) {
        OPEN.remove(recording);
    }

    /** Whether every reader has stored all the sound that is due, and waits for more. */
    private static synchronized boolean isDrained() {
        return OPEN.stream().allMatch(AudioRecord::isDrained);
    }
}
