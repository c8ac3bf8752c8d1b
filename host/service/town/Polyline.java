package service.town;

import java.awt.geom.Path2D;
import java.awt.geom.Rectangle2D;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.function.DoubleFunction;

/** An immutable line through two or more points. An offset is a distance in metres along it from its start. */
public final class Polyline {
    private final List<Point> points;
    private final double[] offsets;
    private final Rectangle2D bounds;

    public Polyline(List<Point> points) {
        this.points = List.copyOf(points);
        offsets = new double[points.size()];
        bounds = new Rectangle2D.Double(points.get(0).x(), points.get(0).y(), 0, 0);
        for (int i = 1; i < offsets.length; i++) {
            offsets[i] = offsets[i - 1] + points.get(i).distanceTo(points.get(i - 1));
            bounds.add(points.get(i).x(), points.get(i).y());
        }
    }

    /** Samples a curve evenly between two values of its parameter, at most a step apart. */
    public static Polyline sample(double from, double to, double step, DoubleFunction<Point> curve) {
        int count = Math.max(1, (int) Math.ceil(Math.abs(to - from) / step));
        List<Point> points = new ArrayList<>();
        for (int i = 0; i <= count; i++)
            points.add(curve.apply(from + (to - from) * i / count));
        return new Polyline(points);
    }

    /** Joins lines of which each begins where the one before it ends. */
    public static Polyline join(List<Polyline> parts) {
        List<Point> points = new ArrayList<>(List.of(parts.get(0).start()));
        parts.forEach(part -> points.addAll(part.points.subList(1, part.points.size())));
        return new Polyline(points);
    }

    public List<Point> points() {
        return points;
    }

    public Point start() {
        return points.get(0);
    }

    public Point end() {
        return points.get(points.size() - 1);
    }

    public double length() {
        return offsets[offsets.length - 1];
    }

    public double offsetOfPoint(int index) {
        return offsets[index];
    }

    public Point pointAt(double offset) {
        int segment = segmentAt(offset);
        double span = offsets[segment + 1] - offsets[segment];
        double share = span == 0 ? 0 : (offset - offsets[segment]) / span;
        return points.get(segment).lerp(points.get(segment + 1), Math.max(0, Math.min(1, share)));
    }

    /** The heading at an offset, in degrees clockwise from north. */
    public double bearingAt(double offset) {
        int segment = segmentAt(offset);
        return points.get(segment).bearingTo(points.get(segment + 1));
    }

    /** The offset of the line's point nearest to a place. */
    public double offsetOf(Point place) {
        double best = 0;
        double bestDistance = Double.MAX_VALUE;
        for (int i = 0; i + 1 < points.size(); i++) {
            Point start = points.get(i);
            Point along = points.get(i + 1).minus(start);
            double share = Math.max(0, Math.min(1, place.minus(start).dot(along) / along.dot(along)));
            double distance = start.plus(along.times(share)).distanceTo(place);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = offsets[i] + share * (offsets[i + 1] - offsets[i]);
            }
        }
        return best;
    }

    public double distanceTo(Point place) {
        return pointAt(offsetOf(place)).distanceTo(place);
    }

    /** The stretch between two offsets; it runs backwards when the second is the smaller. */
    public Polyline slice(double from, double to) {
        if (to < from)
            return slice(to, from).reversed();
        List<Point> kept = new ArrayList<>(List.of(pointAt(from)));
        for (int i = 0; i < offsets.length; i++) {
            if (offsets[i] > from && offsets[i] < to)
                kept.add(points.get(i));
        }
        kept.add(pointAt(to));
        return new Polyline(kept);
    }

    public Polyline reversed() {
        List<Point> backwards = new ArrayList<>(points);
        Collections.reverse(backwards);
        return new Polyline(backwards);
    }

    /** The parallel line some metres to the right; to the left when they are negative. */
    public Polyline shifted(double metres) {
        List<Point> moved = new ArrayList<>();
        for (int i = 0; i < points.size(); i++) {
            Point along = points.get(Math.min(i + 1, points.size() - 1)).minus(points.get(Math.max(i - 1, 0)));
            moved.add(points.get(i).plus(along.right().times(metres / along.length())));
        }
        return new Polyline(moved);
    }

    /** Whether a place lies inside this line, taken as closed. */
    public boolean encloses(Point place) {
        return bounds.contains(place.x(), place.y()) && shape().contains(place.x(), place.y());
    }

    /** Whether the line's bounding box meets a box. */
    public boolean mayTouch(Rectangle2D box) {
        return bounds.getMinX() <= box.getMaxX() && box.getMinX() <= bounds.getMaxX()
                && bounds.getMinY() <= box.getMaxY() && box.getMinY() <= bounds.getMaxY();
    }

    public Rectangle2D bounds() {
        return bounds.getBounds2D();
    }

    /** The line for Java 2D. Filling it closes it. */
    public Path2D shape() {
        Path2D path = new Path2D.Double();
        path.moveTo(start().x(), start().y());
        points.subList(1, points.size()).forEach(point -> path.lineTo(point.x(), point.y()));
        return path;
    }

    private int segmentAt(double offset) {
        int found = Arrays.binarySearch(offsets, offset);
        return Math.max(0, Math.min(offsets.length - 2, found >= 0 ? found : -found - 2));
    }
}
