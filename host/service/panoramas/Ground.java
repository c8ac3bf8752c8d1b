package service.panoramas;

import static service.town.paint.Colours.shade;

import java.util.ArrayList;
import java.util.List;
import service.town.Point;
import service.town.Polyline;
import service.town.River;
import service.town.RoadClass;
import service.town.Street;
import service.town.Town;
import service.town.paint.Noise;

/** The streets, grass and water around an eye. Places are relative to the eye. */
final class Ground {
    private static final double PAVEMENT_M = 3;
    private static final double KERB_M = 0.3;
    private static final double SLAB_M = 1.5;
    private static final double DASH_PERIOD_M = 7;
    private static final double MARKING_HALF_WIDTH_M = 0.08;

    private static final int ASPHALT = 0x66686C;
    private static final int MARKING = 0xE6E6DE;
    private static final int KERB = 0xCFCCC3;
    private static final int PAVEMENT = 0xB3AC9F;
    private static final int GRASS = 0x6E9447;
    private static final int WATER = 0x56829F;

    /** A straight piece of a street that starts at an offset along it. */
    private record Piece(Point start, Point heading, double length, double offset, RoadClass roadClass) {
        double along(Point place) {
            return Math.max(0, Math.min(length, place.minus(start).dot(heading)));
        }

        /** Negative on the carriageway. */
        double beyondKerb(Point place) {
            return start.plus(heading.times(along(place))).distanceTo(place) - roadClass.widthMetres() / 2;
        }
    }

    private final Point eye;
    private final boolean seesRiver;
    private final List<Piece> pieces;

    Ground(Point eye) {
        this(eye, new ArrayList<>());
        Town.get().streets().forEach(this::addPieces);
    }

    private Ground(Point eye, List<Piece> pieces) {
        this.eye = eye;
        this.pieces = pieces;
        seesRiver = Math.abs(River.offsetOf(eye)) < Photographer.RANGE_M;
    }

    /** The same ground, but good only on one ray from the eye, and much quicker to ask there. */
    Ground along(Point heading) {
        return new Ground(
                eye, pieces.stream()
                             .filter(piece -> {
                                 Point middle = piece.start.plus(piece.heading.times(piece.length / 2));
                                 double reach = (piece.length + piece.roadClass.widthMetres()) / 2 + PAVEMENT_M;
                                 return Math.abs(heading.cross(middle)) < reach && heading.dot(middle) > -reach;
                             })
                             .toList());
    }

    /** Whether there is grass for some metres around a place. */
    boolean isGrass(Point place, double margin) {
        return pieces.stream().allMatch(piece -> piece.beyondKerb(place) > PAVEMENT_M + margin)
                && !isWater(place, margin);
    }

    int colourAt(Point place) {
        Piece nearest = null;
        double beyondKerb = PAVEMENT_M;
        for (Piece piece : pieces) {
            double distance = piece.beyondKerb(place);
            if (distance < beyondKerb) {
                beyondKerb = distance;
                nearest = piece;
            }
        }
        Point inTown = eye.plus(place);
        double wear = Noise.fractal(inTown.x(), inTown.y(), 3, 0.3, 0.7, 80) / (1 + place.length() / 60);
        if (nearest == null)
            return shade(isWater(place, 0) ? WATER : GRASS, 0.22 * wear);
        return shade(paving(nearest, nearest.offset + nearest.along(place), beyondKerb), 0.05 * wear);
    }

    private static int paving(Piece piece, double offset, double beyondKerb) {
        if (beyondKerb > KERB_M)
            return offset % SLAB_M < 0.05 || (beyondKerb - KERB_M) % SLAB_M < 0.05 ? shade(PAVEMENT, -0.14) : PAVEMENT;
        if (beyondKerb > 0)
            return KERB;
        boolean onCentreLine = beyondKerb + piece.roadClass.widthMetres() / 2 < MARKING_HALF_WIDTH_M;
        return onCentreLine && offset % DASH_PERIOD_M < DASH_PERIOD_M / 2 ? MARKING : ASPHALT;
    }

    private boolean isWater(Point place, double margin) {
        return seesRiver && Math.abs(River.offsetOf(eye.plus(place))) < River.WIDTH_M / 2 + margin;
    }

    private void addPieces(Street street) {
        Polyline path = street.path();
        for (int i = 1; i < path.points().size(); i++) {
            Point start = path.points().get(i - 1).minus(eye);
            Point span = path.points().get(i).minus(path.points().get(i - 1));
            if (start.length() < Photographer.RANGE_M)
                pieces.add(new Piece(start, span.times(1 / span.length()), span.length(), path.offsetOfPoint(i - 1),
                        street.roadClass()));
        }
    }
}
