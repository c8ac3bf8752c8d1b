package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;

/** The window's features, made once for the application, whose state they share. */
public final class Features {
    public final MapFeature map;
    public final JamsFeature jams;
    public final RouteFeature route;
    public final SearchFeature search;
    public final WidgetFeature widget;
    public final PanoramaFeature panorama;
    public final OfflineFeature offline;
    public final VoiceFeature voice;
    public final FeedbackFeature feedback;

    public Features(Demo demo) {
        map = new MapFeature(demo);
        jams = new JamsFeature(demo);
        route = new RouteFeature(demo);
        search = new SearchFeature(demo);
        widget = new WidgetFeature(demo, search::chooseNamed);
        panorama = new PanoramaFeature(demo);
        offline = new OfflineFeature(demo);
        voice = new VoiceFeature(demo);
        feedback = new FeedbackFeature(demo);
    }

    public static List<Feature> of(Demo demo) {
        return new Features(demo).all();
    }

    /** In the order of the buttons. */
    public List<Feature> all() {
        return List.of(map, jams, route, search, widget, panorama, offline, voice, feedback);
    }
}
