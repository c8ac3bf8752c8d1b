package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.ArrayList;
import java.util.List;

public final class Features {
    private Features() {}

    /** In the order of the buttons and of the tour. */
    public static List<Feature> of(Demo demo) {
        List<Feature> features = new ArrayList<>();
        features.add(new MapFeature(demo));
        features.add(new JamsFeature(demo));
        features.add(new RouteFeature(demo));
        features.add(new SearchFeature(demo));
        features.add(new WidgetFeature(demo));
        features.add(new PanoramaFeature(demo));
        features.add(new OfflineFeature(demo));
        features.add(new VoiceFeature(demo));
        features.add(new FeedbackFeature(demo));
        return features;
    }
}
