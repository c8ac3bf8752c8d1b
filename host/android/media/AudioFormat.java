package android.media;

/** The format of a stream of PCM, from the numbers by which Android names it. */
record AudioFormat(int sampleRate, int channels, int bytesPerSample) {
    static final int ERROR_BAD_VALUE = -2;

    private static final int CHANNEL_OLD_STEREO = 3;
    private static final int CHANNEL_STEREO = 12;
    private static final int ENCODING_PCM_8BIT = 3;
    private static final int MIN_RATE = 4000;
    private static final int MAX_RATE = 48000;
    private static final int BUFFERS_A_SECOND = 50;

    static AudioFormat of(int sampleRate, int channelMask, int encoding) {
        boolean stereo = channelMask == CHANNEL_STEREO || channelMask == CHANNEL_OLD_STEREO;
        return new AudioFormat(sampleRate, stereo ? 2 : 1, encoding == ENCODING_PCM_8BIT ? 1 : 2);
    }

    int minBufferSize() {
        if (sampleRate < MIN_RATE || sampleRate > MAX_RATE)
            return ERROR_BAD_VALUE;
        return sampleRate / BUFFERS_A_SECOND * channels * bytesPerSample;
    }

    long nanosOf(long bytes) {
        return bytes * 1_000_000_000 / (sampleRate * channels * bytesPerSample);
    }

    @Override
    public String toString() {
        return sampleRate + " Hz, " + channels + " x " + bytesPerSample * Byte.SIZE + " bits";
    }
}
