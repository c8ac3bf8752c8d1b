package desktop.features;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import service.town.Polyline;
import vorlat.vorlatorvik.map.route.Route;
import vorlat.vorlatorvik.map.route.Segment;

/**
 * What a driver on a drive is to do next, and how far ahead. A manoeuvre is where a segment of the route begins; its
 * action code is the router's, which the engine passes on unchanged.
 */
public final class Guidance {
    private record Manoeuvre(double offset, String words) {}

    /** The manoeuvre's place in the route, counting the destination as the last. */
    public record Advice(int step, long metres, String text) {
        private static final int ANNOUNCED_METRES = 100;

        /** The same manoeuvre, and less than another round hundred metres nearer. */
        boolean isCloseTo(Advice other) {
            return step == other.step && metres / ANNOUNCED_METRES == other.metres / ANNOUNCED_METRES;
        }
    }

    private static final String[] ACTIONS = {"", "go straight on", "turn left", "turn right"};
    private static final double ROUNDING_METRES = 10;

    private final Polyline path;
    private final List<Manoeuvre> manoeuvres = new ArrayList<>();

    Guidance(Route drive, Polyline path) {
        this.path = path;
        List<Segment> segments = drive.segments();
        for (int i = 1; i < segments.size(); i++) {
            Segment segment = segments.get(i);
            if (segment.first() == null)
                continue;
            double offset = path.offsetOf(RouteFeature.placeOf(segment.first().position()));
            manoeuvres.add(new Manoeuvre(offset, wordsOf(segment.action()) + " onto " + segment.street()));
        }
    }

    Polyline path() {
        return path;
    }

    /** For a driver that far along the route. */
    Advice nextFrom(double offset) {
        for (int step = 0; step < manoeuvres.size(); step++) {
            Manoeuvre manoeuvre = manoeuvres.get(step);
            if (manoeuvre.offset > offset) {
                long metres = rounded(manoeuvre.offset - offset);
                return new Advice(step, metres, "in " + metres + " m " + manoeuvre.words);
            }
        }
        long metres = rounded(path.length() - offset);
        return new Advice(manoeuvres.size(), metres, "the destination in " + metres + " m");
    }

    private static long rounded(double metres) {
        return Math.round(metres / ROUNDING_METRES) * (long) ROUNDING_METRES;
    }

    private static String wordsOf(int action) {
        return action > 0 && action < ACTIONS.length ? ACTIONS[action]
                                                     : String.format(Locale.ROOT, "manoeuvre %d", action);
    }
}
