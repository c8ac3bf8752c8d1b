package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.function.Consumer;
import phone.Radio;
import service.offline.MapListEndpoint;
import vorlat.vorlatmaps.map.cachedownload.Config;
import vorlat.vorlatmaps.map.cachedownload.Job;
import vorlat.vorlatmaps.map.cachedownload.JobEvent;
import vorlat.vorlatmaps.map.cachedownload.JobId;
import vorlat.vorlatmaps.map.cachedownload.Manager;

/**
 * Downloads and installs the town, which then shows without a network. The download can be paused and resumed, and
 * the map deleted again.
 */
public final class OfflineFeature implements Feature, Manager.Listener {
    private static final int BLUE_MARGIN = 30;
    private static final int PROGRESS_STEPS = 10;
    private static final long KILOBYTE = 1024;
    private static final Map<JobEvent.Code, String> STAGE_NEWS =
            Map.of(JobEvent.Code.FAILED, "the download failed", JobEvent.Code.DOWNLOAD_FAILED, "the download failed",
                    JobEvent.Code.DOWNLOAD_PAUSED, "the download is paused", JobEvent.Code.DOWNLOAD_RUNNING,
                    "downloading", JobEvent.Code.EXTRACTION_RUNNING, "unpacking");

    private final Demo demo;
    private final Consumer<Radio.Network> networkListener = this::onNetworkChanged;
    private Manager manager;
    private boolean showsProgress;
    private long progressStep = -1;
    private boolean erasing;
    /** The user was told that the list waits for a network, and is told again when it comes. */
    private boolean listWaitsForNetwork;
    /** The engine gave up asking, as it does when it finds no network: the list is asked for again when one is back. */
    private boolean asksWhenOnline;

    OfflineFeature(Demo demo) {
        this.demo = demo;
        Radio.NETWORK_CHANGES.add(networkListener);
        demo.beforeClose(() -> {
            Radio.NETWORK_CHANGES.remove(networkListener);
            closeManager();
        });
    }

    @Override
    public List<Button> buttons() {
        return List.of(Button.anywhere("Download map",
                               "Downloads the town's map and installs it for use without a network", this::askForList),
                Button.anywhere("Pause download", "Pauses the town's download", this::pause),
                Button.anywhere("Resume download", "Goes on with a paused download where it stopped", this::resume),
                Button.anywhere("Delete map", "Cancels the town's download, or deletes the installed map and its tiles",
                        this::delete),
                Button.anywhere("Flight mode", "Cuts the phone off from every network, or puts it back on wifi",
                        this::toggleFlightMode));
    }

    /** Whether the town's map is installed. */
    public boolean hasInstalledMap() {
        return manager != null && !manager.installedMaps().isEmpty();
    }

    @Override
    public void onMapListUpdated(Manager.ListStatus status) {
        if (status == Manager.ListStatus.FAILED && Demo.isOffline()) {
            asksWhenOnline = true;
            tellListWaits();
            return;
        }
        if (status == Manager.ListStatus.FAILED) {
            demo.say("no list of maps");
            return;
        }
        if (listWaitsForNetwork)
            demo.say("the network is back, and so is the list of maps");
        listWaitsForNetwork = false;
        asksWhenOnline = false;
        if (manager.activeJobs().stream().allMatch(job -> job.stage() == Job.Stage.DOWNLOAD_PAUSED))
            manager.resumeDownload(manager.availableMaps().get(0).jobId());
    }

    @Override
    public void onJobEvents(List<JobEvent> events) {
        for (JobEvent event : events) {
            if (event.code() == JobEvent.Code.EXTRACTION_FINISHED)
                manager.apply(event.id());
            else if (event.code() == JobEvent.Code.DOWNLOAD_PROGRESS)
                tellProgress(event);
            else if (event.code() == JobEvent.Code.JOB_ERASED)
                tellErased();
            else if (STAGE_NEWS.containsKey(event.code()))
                demo.say(STAGE_NEWS.get(event.code()));
        }
    }

    /** The engine also erases the job of a map that it has installed. */
    private void tellErased() {
        if (erasing)
            demo.say("the download is deleted");
        erasing = false;
    }

    /** Every tenth of the way, so that the messages do not crowd each other out. */
    private void tellProgress(JobEvent event) {
        if (!showsProgress || event.total() <= 0)
            return;
        long step = PROGRESS_STEPS * event.done() / event.total();
        if (step == progressStep)
            return;
        progressStep = step;
        demo.say(String.format(
                Locale.ROOT, "downloaded %d %% of %d kB", 100 * step / PROGRESS_STEPS, event.total() / KILOBYTE));
    }

    @Override
    public void onInstalledMapListUpdated(JobId changed) {
        progressStep = -1;
        if (manager.installedMaps().isEmpty())
            demo.say("no map is installed");
        else
            demo.say(manager.installedMaps().get(0).title() + " is installed");
    }

    @Override
    public void onInstalledMapListCleared() {
        demo.say("the installed map is deleted");
    }

    /** Without a network the engine keeps the request until there is one again, or gives it up at once. */
    private void askForList() {
        boolean opens = manager == null;
        if (opens)
            openManager();
        if (manager.activeJobs().isEmpty() && !manager.installedMaps().isEmpty()) {
            demo.say(manager.installedMaps().get(0).title() + " is installed already: press Delete map to delete it");
            return;
        }
        showsProgress = true;
        if (Demo.isOffline())
            tellListWaits();
        else
            demo.say("asking for the list of maps");
        if (opens)
            manager.updateMapList();
        else
            download();
    }

    private void tellListWaits() {
        if (!listWaitsForNetwork)
            demo.say("the list of maps waits for a network");
        listWaitsForNetwork = true;
    }

    private void onNetworkChanged(Radio.Network network) {
        if (network == Radio.Network.NONE || !asksWhenOnline || manager == null)
            return;
        asksWhenOnline = false;
        manager.updateMapList();
    }

    private Optional<Job> jobIn(Job.Stage... stages) {
        if (manager == null)
            return Optional.empty();
        List<Job.Stage> wanted = List.of(stages);
        return manager.activeJobs().stream().filter(job -> wanted.contains(job.stage())).findFirst();
    }

    private void pause() {
        jobIn(Job.Stage.NEW, Job.Stage.DOWNLOADING)
                .ifPresentOrElse(job -> manager.pauseDownload(job.id()), () -> demo.say("no download is running"));
    }

    private void resume() {
        jobIn(Job.Stage.DOWNLOAD_PAUSED)
                .ifPresentOrElse(job -> manager.resumeDownload(job.id()), () -> demo.say("no download is paused"));
    }

    /** A map on its way is given up; an installed one is forgotten, and the tiles it brought are cleared away. */
    private void delete() {
        if (manager == null)
            openManager();
        Optional<Job> unfinished = manager.activeJobs().stream().findFirst();
        if (unfinished.isPresent()) {
            erasing = true;
            demo.say("deleting the download, which is not finished");
            manager.erase(unfinished.get().id());
        } else if (!manager.installedMaps().isEmpty()) {
            demo.say("deleting the installed map of " + manager.installedMaps().get(0).title());
            manager.forgetInstalledMaps();
            demo.map.doClearCache(() -> demo.say("the map's tiles are deleted"));
        } else {
            demo.say("there is no map to delete: press Download map first");
        }
    }

    /** Asks for the list of maps and downloads the town's, or takes up the download again with a new address. */
    public void download() {
        if (manager != null) {
            // This fetches the list, too.
            manager.updateConfig(config());
            return;
        }
        openManager();
        manager.updateMapList();
    }

    /** Its workers would outlive the engine otherwise. The buttons open it again. */
    public void closeManager() {
        if (manager != null)
            manager.close();
        manager = null;
    }

    private void openManager() {
        manager = new Manager(config(), this);
        for (Job job : manager.activeJobs()) {
            if (job.stage() == Job.Stage.EXTRACTED)
                manager.apply(job.id());
            else // Its address has the port of the service's last run.
                manager.erase(job.id());
        }
    }

    private Config config() {
        return Config.of(demo.service.url(MapListEndpoint.HOST), "/data/downloads/");
    }

    private void toggleFlightMode() {
        boolean wasOn = Demo.isOffline();
        Radio.connect(wasOn ? Radio.Network.WIFI : Radio.Network.NONE);
        demo.say(wasOn ? "on wifi" : "no network");
    }
}
