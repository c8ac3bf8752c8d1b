package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.awt.image.BufferedImage;
import java.util.Arrays;
import java.util.List;
import phone.Phone;
import service.jams.JamsEndpoint;
import service.jams.JamsStylesEndpoint;
import service.town.Point;
import service.town.Traffic;
import vorlat.vorlatorvik.MapListener;

/** The rush hour on the town's main roads, hidden until it is asked for. */
final class JamsFeature implements Feature, MapListener {
    private final Demo demo;
    private int score = -1;

    JamsFeature(Demo demo) {
        this.demo = demo;
        demo.service.endpoint(JamsEndpoint.class).setRushHour(true);
        demo.map.setJamsVisible(false);
        demo.map.addListener(this);
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Jams", "Shows the traffic on the town's roads, or hides it", this::toggle));
    }

    private void toggle() {
        boolean show = !demo.map.isJamsVisible();
        demo.map.setJamsVisible(show);
        demo.say(show ? "traffic shown" : "traffic hidden");
    }

    @Override
    public void putAway() {
        demo.map.setJamsVisible(false);
    }

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("jams", this::showJams, () -> demo.map.setJamsVisible(false)));
    }

    @Override
    public void onInformerChanged(boolean shown, int colour, int level) {
        score = level;
        if (shown && level >= 0)
            demo.say("traffic " + level + " out of 10");
    }

    private void showJams() {
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        demo.map.setJamsVisible(true);
        Phone.settle();
        Demo.check(score == Traffic.SCORE, "the town's traffic score");
        BufferedImage picture = demo.view.picture();
        int[] pixels = picture.getRGB(0, 0, picture.getWidth(), picture.getHeight(), null, 0, picture.getWidth());
        int heavy = JamsStylesEndpoint.colourOf(Traffic.Flow.HEAVY, false);
        Demo.check(Arrays.stream(pixels).anyMatch(rgb -> (rgb & 0xFFFFFF) == heavy), "heavy traffic in the centre");
    }
}
