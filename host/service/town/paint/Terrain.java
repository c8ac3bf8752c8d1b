package service.town.paint;

import java.util.function.ToDoubleFunction;
import service.town.Point;

/** The invented world under everything else: seas, woods and fields, with dry open land about the town. */
final class Terrain {
    /** The noise is taken at every fourth pixel and interpolated. */
    private static final int SAMPLE_PX = 4;
    private static final double FIELD_M = 260;
    private static final int[] CROPS = {0x7C8A4A, 0x93935A, 0x64803F, 0xA69B68, 0x6F8447, 0x85764F, 0x587A3D};

    private Terrain() {}

    /** Positive on land. Features smaller than the detail, in metres, are left out. */
    static double elevation(Point place, double detail) {
        double relief = Noise.fractal(place.x(), place.y(), 14e6, Math.max(detail, 500), 0.6, 140);
        double mainland = Math.exp(-place.dot(place) / (420e3 * 420e3));
        return relief * (1 - 0.8 * mainland) + 0.12 * mainland - 0.02;
    }

    static void paint(Sheet sheet, Theme theme) {
        double detail = sheet.dots(4);
        Samples elevation = new Samples(sheet, place -> elevation(place, detail));
        Samples woodland = new Samples(sheet, place -> woodland(place, detail));
        for (int row = 0; row < sheet.size; row++) {
            for (int column = 0; column < sheet.size; column++) {
                int open = theme.land.getRGB();
                int water = theme.water.getRGB();
                if (theme == Theme.AERIAL) {
                    open = Colours.blend(open, 0xA39868, -1.6 * woodland.at(column, row));
                    open = Colours.blend(open, crop(sheet.placeOf(column, row)), (sheet.zoom - 8) / 4.0);
                    water = Colours.blend(water, 0x0F2542, -5 * elevation.at(column, row));
                }
                int land = Colours.blend(open, theme.wood.getRGB(), woodland.cover(column, row));
                sheet.pixels[row * sheet.size + column] = Colours.blend(water, land, elevation.cover(column, row));
            }
        }
    }

    /** Mottles a finished view from above, as a photograph would be. */
    static void addGrain(Sheet sheet) {
        long left = (long) sheet.tile.x() * sheet.size;
        long top = (long) sheet.tile.y() * sheet.size;
        for (int i = 0; i < sheet.pixels.length; i++) {
            long x = left + i % sheet.size;
            long y = top + i / sheet.size;
            double grain = 0.07 * (Noise.at(x, y, 1) - 0.5) + 0.09 * Noise.smooth(x / 9.0, y / 9.0, 2);
            sheet.pixels[i] = Colours.shade(sheet.pixels[i], grain > 0 ? grain / 2 : grain * 1.5);
        }
    }

    /** Positive in a wood. */
    static double woodland(Point place, double detail) {
        double regions = Noise.fractal(place.x(), place.y(), 2e6, Math.max(detail, 9000), 0.85, 40);
        double copses = Noise.fractal(place.x(), place.y(), 4200, Math.max(detail, 90), 0.55, 60);
        double nearness = Math.exp(-place.dot(place) / (30e3 * 30e3));
        return 0.6 * regions * (1 - nearness) + copses - 0.1;
    }

    private static int crop(Point place) {
        double u = (0.94 * place.x() + 0.34 * place.y() + 90 * Math.sin(place.y() / 800)) / FIELD_M;
        double v = (0.94 * place.y() - 0.34 * place.x()) / FIELD_M;
        long strip = (long) Math.floor(u);
        long field = (long) Math.floor(v * (0.6 + Noise.at(strip, 0, 3)));
        return CROPS[(int) (Noise.at(strip, field, 4) * CROPS.length)];
    }

    private static final class Samples {
        private final double[] values;
        private final int stride;

        Samples(Sheet sheet, ToDoubleFunction<Point> field) {
            stride = sheet.size / SAMPLE_PX + 2;
            values = new double[stride * stride];
            for (int i = 0; i < values.length; i++)
                values[i] = field.applyAsDouble(sheet.placeOf(i % stride * SAMPLE_PX, i / stride * SAMPLE_PX));
        }

        double at(int column, int row) {
            int i = row / SAMPLE_PX * stride + column / SAMPLE_PX;
            double u = (double) (column % SAMPLE_PX) / SAMPLE_PX;
            double v = (double) (row % SAMPLE_PX) / SAMPLE_PX;
            return (values[i] * (1 - u) + values[i + 1] * u) * (1 - v)
                    + (values[i + stride] * (1 - u) + values[i + stride + 1] * u) * v;
        }

        /** The share of a pixel in which the field is positive, which smooths its shoreline. */
        double cover(int column, int row) {
            double value = at(column, row);
            double slope = Math.abs(at(column + 1, row) - value) + Math.abs(at(column, row + 1) - value);
            return 0.5 + value / (slope + Double.MIN_NORMAL);
        }
    }
}
