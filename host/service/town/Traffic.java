package service.town;

import java.util.List;

/** The town's everlasting morning rush hour: the main roads clog towards the centre and on the bridges. */
public final class Traffic {
    /** How freely one direction of a road moves, the best first. */
    public enum Flow {
        FREE(1),
        SLOW(0.6),
        HEAVY(0.3),
        STANDING(0.12);

        private final double speedShare;

        Flow(double speedShare) {
            this.speedShare = speedShare;
        }

        /** Of the speed of free traffic. */
        public double speedShare() {
            return speedShare;
        }
    }

    /** The town's traffic score, from 0 to 10. */
    public static final int SCORE = 6;

    private static final double CENTRE_RADIUS_M = 350;
    private static final double INNER_TOWN_RADIUS_M = 750;

    private Traffic() {}

    /** Both directions of every road whose traffic is measured. */
    public static List<Edge> measuredEdges() {
        return Town.get()
                .edges()
                .stream()
                .filter(Traffic::isMeasured)
                .flatMap(edge -> List.of(edge, edge.reversed()).stream())
                .toList();
    }

    /** In the edge's own direction. */
    public static Flow flowOf(Edge edge) {
        if (!isMeasured(edge))
            return Flow.FREE;
        double distance = edge.path().end().length();
        boolean inbound = edge.path().start().length() - distance > edge.length() / 10;
        if (!inbound || edge.street().roadClass() == RoadClass.HIGHWAY)
            return edge.bridge() || distance < CENTRE_RADIUS_M ? Flow.SLOW : Flow.FREE;
        if (edge.bridge())
            return Flow.STANDING;
        if (distance < CENTRE_RADIUS_M)
            return Flow.HEAVY;
        return distance < INNER_TOWN_RADIUS_M ? Flow.SLOW : Flow.FREE;
    }

    private static boolean isMeasured(Edge edge) {
        return edge.street().roadClass() != RoadClass.STREET;
    }
}
