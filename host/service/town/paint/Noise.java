package service.town.paint;

/** Repeatable randomness that depends on nothing but the place, so that neighbouring tiles agree. */
public final class Noise {
    private Noise() {}

    /** A value in [0, 1) for a cell of a lattice. */
    public static double at(long column, long row, int seed) {
        return (hash(column, row, seed) >>> 11) * 0x1p-53;
    }

    /** Smooth hills and hollows about one unit wide, roughly between -0.7 and 0.7. */
    public static double smooth(double x, double y, int seed) {
        long column = (long) Math.floor(x);
        long row = (long) Math.floor(y);
        double u = x - column;
        double v = y - row;
        double top = mix(slope(column, row, seed, u, v), slope(column + 1, row, seed, u - 1, v), u);
        double bottom = mix(slope(column, row + 1, seed, u, v - 1), slope(column + 1, row + 1, seed, u - 1, v - 1), u);
        return mix(top, bottom, v);
    }

    /** Octaves of smooth noise between two wavelengths, each weaker than the one before by a factor. */
    public static double fractal(double x, double y, double longest, double shortest, double falloff, int seed) {
        double sum = 0;
        double weight = 1;
        for (double wavelength = longest; wavelength >= shortest; wavelength /= 2.03) {
            sum += weight * smooth(x / wavelength + 0.37, y / wavelength + 0.61, seed++);
            weight *= falloff;
        }
        return sum;
    }

    private static double slope(long column, long row, int seed, double u, double v) {
        long bits = hash(column, row, seed);
        return (u * (short) bits + v * (short) (bits >> 16)) / Short.MAX_VALUE;
    }

    private static double mix(double from, double to, double share) {
        return from + (to - from) * share * share * (3 - 2 * share);
    }

    private static long hash(long column, long row, int seed) {
        long bits = column * 0x9E3779B97F4A7C15L + row * 0xC2B2AE3D27D4EB4FL + seed * 0x165667B19E3779F9L;
        bits = (bits ^ bits >>> 30) * 0xBF58476D1CE4E5B9L;
        bits = (bits ^ bits >>> 27) * 0x94D049BB133111EBL;
        return bits ^ bits >>> 31;
    }
}
