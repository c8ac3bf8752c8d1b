package android.media;

import java.nio.ByteBuffer;
import phone.Clock;
import phone.Microphone;

/** Serves the {@link Microphone}'s sound at the pace of the phone's clock. A slow reader loses none of it. */
public final class AudioRecord {
    /** The phone's clock can be moved at any time, and tells nobody. */
    private static final long CLOCK_POLL_MILLIS = 2;

    private final int audioSource;
    private final AudioFormat format;
    private final byte[] sound;
    private boolean recording;
    private long startTime;
    private long position;
    private int awaitedBytes;

    public AudioRecord(int audioSource, int sampleRate, int channelMask, int encoding, int bufferSize) {
        this.audioSource = audioSource;
        format = AudioFormat.of(sampleRate, channelMask, encoding);
        sound = Microphone.open(this);
    }

    public static int getMinBufferSize(int sampleRate, int channelMask, int encoding) {
        int size = AudioFormat.of(sampleRate, channelMask, encoding).minBufferSize();
        return Microphone.isAvailable() ? size : AudioFormat.ERROR_BAD_VALUE;
    }

    public int getAudioSource() {
        return audioSource;
    }

    public synchronized void startRecording() {
        recording = true;
        startTime = Clock.elapsed() - format.nanosOf(position);
    }

    /** Ends a read that is waiting. */
    public synchronized void stop() {
        recording = false;
        notifyAll();
    }

    public void release() {
        Microphone.close(this);
    }

    public synchronized int read(ByteBuffer buffer, int size) throws InterruptedException {
        awaitedBytes = size;
        while (recording && !isDue(size))
            wait(CLOCK_POLL_MILLIS);
        awaitedBytes = 0;
        if (!recording)
            return 0;
        for (int i = 0; i < size; i++, position++)
            buffer.put(i, position < sound.length ? sound[(int) position] : 0);
        return size;
    }

    public synchronized boolean isDrained() {
        return !recording || (awaitedBytes > 0 && !isDue(awaitedBytes));
    }

    private boolean isDue(int bytes) {
        return Clock.elapsed() - startTime >= format.nanosOf(position + bytes);
    }
}
