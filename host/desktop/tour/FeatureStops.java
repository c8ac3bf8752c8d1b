package desktop.tour;

import desktop.Demo;
import desktop.Feature;
import java.util.List;

/** The tour's stops at one of the window's features, which they drive through its own operations. */
abstract class FeatureStops<F extends Feature> {
    protected final Demo demo;
    protected final F feature;

    FeatureStops(Demo demo, F feature) {
        this.demo = demo;
        this.feature = feature;
    }

    /** In the order in which the tour visits them. */
    abstract List<Stop> stops();
}
