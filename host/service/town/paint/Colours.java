package service.town.paint;

/** Arithmetic on colours of the form 0xRRGGBB. */
public final class Colours {
    private Colours() {}

    /** Mixes two colours; the share of the second is clamped to [0, 1]. */
    public static int blend(int from, int to, double share) {
        int weight = (int) (256 * Math.max(0, Math.min(1, share)));
        int redBlue = (from & 0xFF00FF) * (256 - weight) + (to & 0xFF00FF) * weight;
        int green = (from & 0xFF00) * (256 - weight) + (to & 0xFF00) * weight;
        return redBlue >>> 8 & 0xFF00FF | green >>> 8 & 0xFF00;
    }

    /** Lightens a colour by a share, or darkens it by a negative one. */
    public static int shade(int rgb, double share) {
        return blend(rgb, share > 0 ? 0xFFFFFF : 0, Math.abs(share));
    }
}
