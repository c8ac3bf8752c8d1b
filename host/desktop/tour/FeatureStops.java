package desktop.tour;

import java.util.List;

/** The tour's stops at one of the window's features, which they drive through its own operations. */
interface FeatureStops {
    /** In the order in which the tour visits them. */
    List<Stop> stops();
}
