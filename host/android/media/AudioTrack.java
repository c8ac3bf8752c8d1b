package android.media;

import java.util.concurrent.locks.LockSupport;
import phone.Speaker;

/** Plays into the {@link Speaker}; a write takes as long as its sound does. */
public final class AudioTrack {
    private final AudioFormat format;

    public AudioTrack(int streamType, int sampleRate, int channelMask, int encoding, int bufferSize, int mode) {
        format = AudioFormat.of(sampleRate, channelMask, encoding);
    }

    public static int getMinBufferSize(int sampleRate, int channelMask, int encoding) {
        return AudioFormat.of(sampleRate, channelMask, encoding).minBufferSize();
    }

    public void play() {
        Speaker.setFormat(format.toString());
    }

    public void stop() {
        Speaker.setFormat("");
    }

    public void release() {}

    public int write(byte[] bytes, int offset, int length) {
        Speaker.write(bytes, offset, length);
        LockSupport.parkNanos(format.nanosOf(length));
        return length;
    }
}
