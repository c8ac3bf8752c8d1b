package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.awt.Color;
import java.awt.image.BufferedImage;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import phone.Phone;
import phone.Radio;
import service.offline.MapListEndpoint;
import service.offline.TownPackage;
import service.town.Point;
import service.town.River;
import vorlat.vorlatmaps.map.cachedownload.Config;
import vorlat.vorlatmaps.map.cachedownload.Job;
import vorlat.vorlatmaps.map.cachedownload.JobEvent;
import vorlat.vorlatmaps.map.cachedownload.JobId;
import vorlat.vorlatmaps.map.cachedownload.Manager;

/** Downloads and installs the town, which then shows without a network. */
final class OfflineFeature implements Feature, Manager.Listener {
    private static final int BLUE_MARGIN = 30;

    private final Demo demo;
    private Manager manager;
    private boolean showsProgress;

    OfflineFeature(Demo demo) {
        this.demo = demo;
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Download map", () -> {
            showsProgress = true;
            download();
        }), new Button("Flight mode", this::toggleFlightMode));
    }

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("offline", this::showWithoutService, demo.service::restart));
    }

    @Override
    public void onMapListUpdated(Manager.ListStatus status) {
        if (status == Manager.ListStatus.FAILED)
            demo.say("no list of maps");
        else if (manager.activeJobs().stream().allMatch(job -> job.stage() == Job.Stage.DOWNLOAD_PAUSED))
            manager.resumeDownload(manager.availableMaps().get(0).jobId());
    }

    @Override
    public void onJobEvents(List<JobEvent> events) {
        for (JobEvent event : events) {
            if (event.code() == JobEvent.Code.EXTRACTION_FINISHED)
                manager.apply(event.id());
            else if (event.code() == JobEvent.Code.FAILED || event.code() == JobEvent.Code.DOWNLOAD_FAILED)
                demo.say("the download failed");
            else if (event.code() == JobEvent.Code.DOWNLOAD_PROGRESS && showsProgress)
                demo.say(event.done() + " of " + event.total() + " bytes");
        }
    }

    @Override
    public void onInstalledMapListUpdated(JobId changed) {
        demo.say(manager.installedMaps().get(0).title() + " is installed");
    }

    private void download() {
        Config config = Config.of(demo.service.url(MapListEndpoint.HOST), "/data/downloads/");
        if (manager != null) {
            // This fetches the list, too.
            manager.updateConfig(config);
            return;
        }
        manager = new Manager(config, this);
        for (Job job : manager.activeJobs()) {
            if (job.stage() == Job.Stage.EXTRACTED)
                manager.apply(job.id());
            else // Its address has the port of the service's last run.
                manager.erase(job.id());
        }
        manager.updateMapList();
    }

    private void toggleFlightMode() {
        boolean wasOn = Radio.network() == Radio.Network.NONE;
        Radio.connect(wasOn ? Radio.Network.WIFI : Radio.Network.NONE);
        demo.say(wasOn ? "on wifi" : "no network");
    }

    private void showWithoutService() {
        // Far from the town and with an empty cache, so that whatever shows later can only be from the package.
        demo.jumpTo(new Point(100_000, 0), Demo.TOWN_ZOOM);
        Phone.settle();
        AtomicBoolean cleared = new AtomicBoolean();
        demo.map.doClearCache(() -> cleared.set(true));
        Phone.await("an empty cache", cleared::get);

        download();
        Phone.await("the installed map", () -> !manager.installedMaps().isEmpty());
        manager.close();
        manager = null;

        demo.service.stop();
        Point riverside = River.at(-650);
        demo.jumpTo(riverside, TownPackage.MAX_ZOOM);
        Phone.settle();
        BufferedImage picture = demo.view.picture();
        Color middle = new Color(picture.getRGB(picture.getWidth() / 2, picture.getHeight() / 2));
        Demo.check(middle.getBlue() > middle.getRed() + BLUE_MARGIN, "the river in the middle of the map");
    }
}
