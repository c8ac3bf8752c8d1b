package phone;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.Random;

/** Makes sound for the {@link Microphone}: 16-bit mono, little-endian, and the same in every run. */
public final class Voice {
    /** The root mean square of the noise in a quiet room. */
    public static final double QUIET = 30;

    public static final double LEAD_IN_SECONDS = 0.8;
    public static final double LEAD_OUT_SECONDS = 6;

    private static final double AMPLITUDE = 5000;
    private static final double PITCH_HZ = 130;
    private static final double INTONATION_HZ = 20;
    private static final double SYLLABLES_A_SECOND = 3;
    private static final double HIGHEST_HARMONIC_HZ = 3400;
    private static final double[] FORMANTS_HZ = {600, 1200, 2500};
    private static final double FORMANT_WIDTH_HZ = 150;

    private Voice() {}

    /** A vowel in syllables, between two pauses, with steady noise all the way through. */
    public static byte[] utterance(int sampleRate, double speechSeconds, double noiseLevel) {
        int samples = (int) ((LEAD_IN_SECONDS + speechSeconds + LEAD_OUT_SECONDS) * sampleRate);
        ByteBuffer pcm = ByteBuffer.allocate(samples * Short.BYTES).order(ByteOrder.LITTLE_ENDIAN);
        Random noise = new Random(1);
        for (int i = 0; i < samples; i++) {
            double time = (double) i / sampleRate - LEAD_IN_SECONDS;
            double value = noiseLevel * noise.nextGaussian() + (0 <= time && time < speechSeconds ? speechAt(time) : 0);
            pcm.putShort((short) Math.max(Short.MIN_VALUE, Math.min(Short.MAX_VALUE, Math.round(value))));
        }
        return pcm.array();
    }

    private static double speechAt(double time) {
        double cycles = PITCH_HZ * time + INTONATION_HZ / (2 * Math.PI) * Math.sin(2 * Math.PI * time);
        double vowel = 0;
        for (int harmonic = 1; harmonic * PITCH_HZ < HIGHEST_HARMONIC_HZ; harmonic++)
            vowel += resonanceAt(harmonic * PITCH_HZ) * Math.sin(2 * Math.PI * harmonic * cycles);
        return AMPLITUDE * vowel * Math.pow(Math.sin(Math.PI * SYLLABLES_A_SECOND * time), 2);
    }

    private static double resonanceAt(double frequency) {
        double gain = 0;
        for (double formant : FORMANTS_HZ)
            gain += FORMANTS_HZ[0] / formant / (1 + Math.pow((frequency - formant) / FORMANT_WIDTH_HZ, 2));
        return gain;
    }
}
