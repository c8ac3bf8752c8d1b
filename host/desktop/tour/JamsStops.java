package desktop.tour;

import desktop.Demo;
import desktop.features.JamsFeature;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import phone.Phone;
import service.jams.JamsStylesEndpoint;
import service.town.Point;
import service.town.Traffic;
import vorlat.vorlatorvik.MapListener;

/** The rush hour in the middle of the town, and the score that the map tells for it. */
record JamsStops(Demo demo, JamsFeature feature) implements FeatureStops {
    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("jams", this::showJams, feature::putAway));
    }

    private void showJams() {
        AtomicInteger score = new AtomicInteger(-1);
        MapListener informer = new MapListener() {
            @Override
            public void onInformerChanged(boolean shown, int colour, int level) {
                score.set(level);
            }
        };
        demo.map.addListener(informer);
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        demo.map.setJamsVisible(true);
        Phone.settle();
        demo.map.removeListener(informer);
        Demo.check(score.get() == Traffic.SCORE, "the town's traffic score");
        int heavy = JamsStylesEndpoint.colourOf(Traffic.Flow.HEAVY, false);
        Demo.check(Arrays.stream(Picture.pixels(demo)).anyMatch(rgb -> (rgb & 0xFFFFFF) == heavy),
                "heavy traffic in the centre");
    }
}
