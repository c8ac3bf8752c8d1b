package desktop.tour;

import desktop.Demo;
import desktop.features.OfflineFeature;
import java.awt.Color;
import java.awt.image.BufferedImage;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import phone.Phone;
import service.offline.TownPackage;
import service.town.Point;
import service.town.River;

/** The town's map, downloaded and installed, shows while the service is down. */
record OfflineStops(Demo demo, OfflineFeature feature) implements FeatureStops {
    private static final int BLUE_MARGIN = 30;

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("offline", this::showWithoutService, demo.service::restart));
    }

    private void showWithoutService() {
        // Far from the town and with an empty cache, so that whatever shows later can only be from the package.
        demo.jumpTo(new Point(100_000, 0), Demo.TOWN_ZOOM);
        Phone.settle();
        AtomicBoolean cleared = new AtomicBoolean();
        demo.map.doClearCache(() -> cleared.set(true));
        Phone.await("an empty cache", cleared::get);

        feature.download();
        Phone.await("the installed map", feature::hasInstalledMap);
        feature.closeManager();

        demo.service.stop();
        Point riverside = River.at(-650);
        demo.jumpTo(riverside, TownPackage.MAX_ZOOM);
        Phone.settle();
        BufferedImage picture = demo.view.picture();
        Color middle = new Color(picture.getRGB(picture.getWidth() / 2, picture.getHeight() / 2));
        Demo.check(middle.getBlue() > middle.getRed() + BLUE_MARGIN, "the river in the middle of the map");
    }
}
