package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;
import java.util.function.Consumer;
import phone.Radio;
import service.jams.JamsEndpoint;
import vorlat.vorlatorvik.MapListener;

/**
 * The rush hour on the town's main roads: hidden at the first start, and then shown or hidden as the user left it.
 * Without a network the engine keeps drawing the traffic that came before, which grows old; the user is told so. The
 * engine asks for traffic only while it is shown, so where it was never shown in this life with a network, there is
 * none to draw, and the user is told that instead.
 */
public final class JamsFeature implements Feature, MapListener {
    /** The subject of the window's line of states. */
    private static final String TRAFFIC = "traffic";

    private final Demo demo;
    private final Consumer<Radio.Network> networkListener = this::onNetworkChanged;
    /** The engine has told a traffic score in this life, which it does once traffic has come. */
    private boolean trafficCame;

    JamsFeature(Demo demo) {
        this.demo = demo;
        demo.service.endpoint(JamsEndpoint.class).setRushHour(true);
        // The engine shows the jams by default, and keeps the user's choice in its settings.
        if (demo.isFirstStart)
            demo.map.setJamsVisible(false);
        demo.map.addListener(this);
        Radio.NETWORK_CHANGES.add(networkListener);
        demo.beforeClose(() -> Radio.NETWORK_CHANGES.remove(networkListener));
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Jams", "Shows the traffic on the town's roads, or hides it", this::toggle));
    }

    private void toggle() {
        boolean show = !demo.map.isJamsVisible();
        demo.map.setJamsVisible(show);
        if (!show)
            demo.say("traffic hidden");
        else if (Demo.isOffline() && trafficCame)
            demo.say("traffic waits for a network: until it is back, only traffic that came before it went is drawn");
        else if (Demo.isOffline())
            demo.say("traffic waits for a network: none came before it went, so none is drawn until it is back");
        else
            demo.say("traffic shown");
        showAge();
    }

    private void onNetworkChanged(Radio.Network network) {
        if (demo.map.isJamsVisible() && network == Radio.Network.NONE)
            demo.say(trafficCame ? "the traffic drawn stays as it was when the network went, until the network is back"
                                 : "no traffic came before the network went: none is drawn until it is back");
        showAge();
    }

    private void showAge() {
        String age = trafficCame ? "traffic as it was before the network went" : "no traffic until the network is back";
        demo.show(TRAFFIC, demo.map.isJamsVisible() && Demo.isOffline() ? age : "");
    }

    @Override
    public void putAway() {
        demo.map.setJamsVisible(false);
        showAge();
    }

    @Override
    public void onInformerChanged(boolean shown, int colour, int level) {
        if (shown && level >= 0) {
            trafficCame = true;
            demo.say("traffic " + level + " out of 10");
        }
    }
}
