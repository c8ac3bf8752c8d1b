package desktop.tour;

import desktop.Demo;
import desktop.features.JamsFeature;
import java.util.Arrays;
import java.util.List;
import phone.Phone;
import service.jams.JamsStylesEndpoint;
import service.town.Point;
import service.town.Traffic;
import vorlat.vorlatorvik.MapListener;

/** The rush hour in the middle of the town, and the score that the map tells for it. */
final class JamsStops extends FeatureStops<JamsFeature> implements MapListener {
    private int score = -1;

    JamsStops(Demo demo, JamsFeature feature) {
        super(demo, feature);
        demo.map.addListener(this);
    }

    @Override
    List<Stop> stops() {
        return List.of(Stop.withPicture("jams", this::showJams, feature::putAway));
    }

    @Override
    public void onInformerChanged(boolean shown, int colour, int level) {
        score = level;
    }

    private void showJams() {
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        demo.map.setJamsVisible(true);
        Phone.settle();
        Demo.check(score == Traffic.SCORE, "the town's traffic score");
        int heavy = JamsStylesEndpoint.colourOf(Traffic.Flow.HEAVY, false);
        Demo.check(Arrays.stream(Picture.pixels(demo)).anyMatch(rgb -> (rgb & 0xFFFFFF) == heavy),
                "heavy traffic in the centre");
    }
}
