package desktop.tour;

import desktop.Demo;
import desktop.features.WidgetFeature;
import java.util.List;
import phone.Phone;
import service.town.Point;

/** The town guide's layers, in the middle of the town. */
record WidgetStops(Demo demo, WidgetFeature feature) implements FeatureStops {
    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("widget", this::visit, feature::putAway));
    }

    private void visit() {
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        feature.toggle();
        Phone.await("the widget's layers",
                () -> feature.hasFailed() || feature.pointsInView().size() == WidgetFeature.LAYER_COUNT);
        Phone.settle();
        Demo.check(!feature.hasFailed(), "the widget to load");
        feature.pointsInView().forEach((name, count) -> {
            Demo.check(count > 0, name + " on the map");
            demo.say(count + " " + name);
        });
    }
}
