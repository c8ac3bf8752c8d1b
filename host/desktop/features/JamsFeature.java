package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;
import service.jams.JamsEndpoint;
import vorlat.vorlatorvik.MapListener;

/** The rush hour on the town's main roads: hidden at the first start, and then shown or hidden as the user left it. */
public final class JamsFeature implements Feature, MapListener {
    private final Demo demo;

    JamsFeature(Demo demo) {
        this.demo = demo;
        demo.service.endpoint(JamsEndpoint.class).setRushHour(true);
        // The engine shows the jams by default, and keeps the user's choice in its settings.
        if (demo.isFirstStart)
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
    public void onInformerChanged(boolean shown, int colour, int level) {
        if (shown && level >= 0)
            demo.say("traffic " + level + " out of 10");
    }
}
