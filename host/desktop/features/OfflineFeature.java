package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.function.Consumer;
import java.util.regex.Pattern;
import phone.Radio;
import phone.Storage;
import phone.SystemLog;
import service.offline.MapListEndpoint;
import vorlat.vorlatmaps.map.cachedownload.Config;
import vorlat.vorlatmaps.map.cachedownload.Job;
import vorlat.vorlatmaps.map.cachedownload.JobEvent;
import vorlat.vorlatmaps.map.cachedownload.JobId;
import vorlat.vorlatmaps.map.cachedownload.Manager;

/**
 * Downloads and installs the town, which then shows without a network. The download can be paused and resumed, also
 * after a restart, and the map deleted again.
 */
public final class OfflineFeature implements Feature, Manager.Listener {
    private static final int BLUE_MARGIN = 30;
    private static final int PROGRESS_STEPS = 10;
    private static final long KILOBYTE = 1024;
    private static final Map<JobEvent.Code, String> STAGE_NEWS = Map.of(JobEvent.Code.FAILED, "the download failed",
            JobEvent.Code.DOWNLOAD_RUNNING, "downloading", JobEvent.Code.EXTRACTION_RUNNING, "unpacking");
    private static final Set<JobEvent.Code> STOPS_DOWNLOAD =
            Set.of(JobEvent.Code.DOWNLOAD_PAUSED, JobEvent.Code.DOWNLOAD_FAILED, JobEvent.Code.FAILED);
    /** The subjects of the window's line of states. */
    private static final String NETWORK = "network";
    private static final String DOWNLOAD = "download";
    /** Left for the next start, where the phone is on wifi again. */
    private static final String FLIGHT_NOTE = "flight-mode";
    private static final Set<JobEvent.Code> PROGRESS =
            Set.of(JobEvent.Code.DOWNLOAD_PROGRESS, JobEvent.Code.EXTRACTION_PROGRESS);
    /** The engine's log lines that say why an archive was refused or passed over, and the folders in their paths. */
    private static final String REFUSAL_MARK = "offline maps: ";
    private static final List<String> REFUSALS =
            List.of(" is refused: ", " is not imported", " could not be read now", " cannot record the import");
    private static final Pattern FOLDERS = Pattern.compile("(^| )/[^ ]*/(?=[^/ ]+)");
    private static final String PAUSED_BEFORE_START =
            "the download is paused before it began: press Resume download to go on";

    private final Demo demo;
    /** How far the user has heard from the system log why archives were refused. */
    private long refusalsTold = SystemLog.end();
    private final Consumer<Radio.Network> networkListener = this::onNetworkChanged;
    private Manager manager;
    private boolean showsProgress;
    /**
     * The download was paused or given up. The blocks that it had received still reach the disk after that, and are
     * not told as progress until it runs again.
     */
    private boolean downloadStopped;
    private long progressStep = -1;
    private boolean erasing;
    /** The user was told that the list waits for a network, and is told again when it comes. */
    private boolean listWaitsForNetwork;
    /** The engine gave up asking, as it does when it finds no network: the list is asked for again when one is back. */
    private boolean asksWhenOnline;
    /** The download stopped for want of a network, and goes on when one is back. */
    private boolean resumesWhenOnline;
    /**
     * The user asked for the download in this life, and has neither paused nor deleted it since: a list that comes
     * starts or resumes it. Before the list has come there is no job to show for it.
     */
    private boolean downloadWanted;
    /** The user paused the download before its list came, so that no job holds it: Resume download asks again. */
    private boolean pausedBeforeStart;
    /** Only a pause that was asked for is told: one that comes of a failure is told as that failure. */
    private boolean pauseAsked;
    /**
     * A list came in this life. Until then a download taken up from an earlier life knows only the addresses of the
     * list that it stored, which the service may no longer answer at.
     */
    private boolean hasCurrentList;
    /**
     * The network was off at some moment since the last request for the list or the download went out. A failure of
     * that request may be told only after the network is back, and is then one of the network, not of the service.
     */
    private boolean networkWasOff;

    OfflineFeature(Demo demo) {
        this.demo = demo;
        showNetwork();
        if (demo.takeNote(FLIGHT_NOTE))
            demo.say("flight mode was on when the window last closed; a start is on wifi: press Flight mode to cut it");
        openManager();
        Radio.NETWORK_CHANGES.add(networkListener);
        demo.beforeClose(() -> {
            Radio.NETWORK_CHANGES.remove(networkListener);
            closeManager();
        });
    }

    private void showNetwork() {
        demo.show(NETWORK, Demo.isOffline() ? "flight mode: no network" : "on wifi");
    }

    /** The download's state stays in sight, as the messages go by. */
    private void showDownload(String state) {
        demo.show(DOWNLOAD, state);
    }

    @Override
    public List<Button> buttons() {
        return List.of(Button.anywhere("Download map",
                               "Downloads the town's map and installs it for use without a network", this::askForList),
                Button.anywhere("Pause download", "Pauses the town's download", this::pause),
                Button.anywhere("Resume download", "Goes on with a paused download where it stopped", this::resume),
                Button.anywhere("Delete map", "Cancels the town's download, or deletes the installed map and its tiles",
                        this::delete),
                Button.anywhere("Import maps",
                        "Installs the map archives put in the card's folder " + importFolder()
                                + ", and says why one is not taken",
                        this::importArchives),
                Button.anywhere("Flight mode", "Cuts the phone off from every network, or puts it back on wifi",
                        this::toggleFlightMode));
    }

    /** Whether the town's map is installed. */
    public boolean hasInstalledMap() {
        return manager != null && !manager.installedMaps().isEmpty();
    }

    @Override
    public void onMapListUpdated(Manager.ListStatus status) {
        // A list that nobody waits for any more, as after Delete map, is not told of.
        if (status == Manager.ListStatus.FAILED && !downloadWanted)
            return;
        if (status == Manager.ListStatus.FAILED && Demo.isOffline()) {
            asksWhenOnline = true;
            tellListWaits();
            return;
        }
        if (status == Manager.ListStatus.FAILED && networkWasOff) {
            // The network came back before the failure was told: the wait is over, so ask again.
            tellListWaits();
            askForListAgain();
            return;
        }
        if (status == Manager.ListStatus.FAILED) {
            demo.say("no list of maps");
            showDownload("no list of maps");
            return;
        }
        if (listWaitsForNetwork)
            demo.say("the network is back, and so is the list of maps");
        listWaitsForNetwork = false;
        asksWhenOnline = false;
        hasCurrentList = true;
        if (downloadWanted && manager.activeJobs().stream().allMatch(job -> job.stage() == Job.Stage.DOWNLOAD_PAUSED))
            resumeDownload(manager.availableMaps().get(0).jobId());
    }

    @Override
    public void onJobEvents(List<JobEvent> events) {
        // The download has a job now, which the engine keeps.
        if (events.stream().anyMatch(event -> !PROGRESS.contains(event.code())))
            keepUnbegun();
        for (JobEvent event : events) {
            if (event.code() == JobEvent.Code.DOWNLOAD_RUNNING)
                downloadStopped = false;
            else if (STOPS_DOWNLOAD.contains(event.code()))
                downloadStopped = true;
            if (event.code() == JobEvent.Code.FAILED)
                downloadWanted = false;
            if (event.code() == JobEvent.Code.EXTRACTION_FINISHED)
                manager.apply(event.id());
            else if (event.code() == JobEvent.Code.DOWNLOAD_PROGRESS)
                tellProgress(event);
            else if (event.code() == JobEvent.Code.JOB_ERASED)
                tellErased();
            else if (event.code() == JobEvent.Code.DOWNLOAD_PAUSED)
                tellPaused(event.id(), event.done(), event.total());
            else if (event.code() == JobEvent.Code.DOWNLOAD_FAILED)
                tellFailed(event);
            else if (STAGE_NEWS.containsKey(event.code()))
                tellStage(event);
            if (event.code() == JobEvent.Code.FAILED)
                tellRefusals();
        }
    }

    private void importArchives() {
        manager.importUserArchives();
        if (!tellRefusals() && manager.activeJobs().isEmpty())
            demo.say("no map archive to import in " + importFolder());
    }

    private static Path importFolder() {
        return Storage.folderOf(Storage.Root.REMOVABLE).resolve("import");
    }

    /**
     * The job events say only that an archive failed, and say nothing of one that is passed over; the engine logs why,
     * so the user hears it from the system log. Returns whether there was something to tell.
     */
    private boolean tellRefusals() {
        SystemLog.Reading reading = SystemLog.linesSince(refusalsTold);
        refusalsTold = reading.next();
        boolean told = false;
        for (String line : reading.lines()) {
            if (line.startsWith(REFUSAL_MARK) && REFUSALS.stream().anyMatch(line::contains)) {
                demo.say(FOLDERS.matcher(line.substring(REFUSAL_MARK.length())).replaceAll("$1"));
                told = true;
            }
        }
        return told;
    }

    private void tellStage(JobEvent event) {
        String news = STAGE_NEWS.get(event.code());
        demo.say(news);
        showDownload(event.code() == JobEvent.Code.FAILED ? news : news + " " + titleOf(event.id()));
    }

    private void tellPaused(JobId id, long done, long total) {
        showDownload("the download of " + titleOf(id) + " is paused at " + percent(done, total));
        if (pauseAsked)
            demo.say("the download of " + titleOf(id) + " is paused at " + percent(done, total)
                     + ": press Resume download to go on");
        pauseAsked = false;
    }

    /** The engine pauses a download whose retries have failed. */
    private void tellFailed(JobEvent event) {
        if (Demo.isOffline()) {
            waitForNetwork(event.id(), event.done(), event.total());
            return;
        }
        String where = stoppedAt(event.id(), event.done(), event.total());
        resumesWhenOnline = false;
        downloadWanted = false;
        showDownload(where);
        if (networkWasOff) {
            // The network came back before the failure was told.
            demo.say(where + " without a network, which is back: the download goes on");
            resume();
        } else {
            demo.say(where + ", as the service failed: press Resume download to try again");
        }
    }

    /** The download goes on once the network is back. */
    private void waitForNetwork(JobId id, long done, long total) {
        String where = stoppedAt(id, done, total);
        resumesWhenOnline = true;
        downloadWanted = true;
        showDownload(where + ", and waits for a network");
        demo.say(where + " without a network: it goes on when there is one, or press Delete map");
    }

    private String stoppedAt(JobId id, long done, long total) {
        return "the download of " + titleOf(id) + " stopped at " + percent(done, total);
    }

    private static String percent(long done, long total) {
        return String.format(Locale.ROOT, "%d %%", total <= 0 ? 0 : 100 * done / total);
    }

    private String titleOf(JobId id) {
        return manager.availableMaps()
                .stream()
                .filter(map -> map.jobId().equals(id))
                .map(map -> map.title())
                .findFirst()
                .orElse("the map");
    }

    /** The engine also erases the job of a map that it has installed. */
    private void tellErased() {
        if (erasing) {
            showDownload("");
            demo.say("the download is deleted");
        }
        erasing = false;
    }

    /** Every tenth of the way, so that the messages do not crowd each other out. */
    private void tellProgress(JobEvent event) {
        if (!showsProgress || downloadStopped || event.total() <= 0)
            return;
        showDownload("downloading " + titleOf(event.id()) + ": " + percent(event.done(), event.total()));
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
        downloadWanted = false;
        showDownload(manager.installedMaps().isEmpty() ? "" : manager.installedMaps().get(0).title() + " is installed");
        keepUnbegun();
        if (manager.installedMaps().isEmpty())
            demo.say("no map is installed");
        else
            demo.say(manager.installedMaps().get(0).title() + " is installed");
    }

    @Override
    public void onInstalledMapListCleared() {
        showDownload("");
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
        Optional<Job> running = jobIn(Job.Stage.DOWNLOADING).filter(job -> !downloadStopped);
        if (running.isPresent()) {
            Job job = running.get();
            demo.say("the download of " + titleOf(job.id()) + " is running already, at "
                     + percent(job.done(), job.total()));
            return;
        }
        showsProgress = true;
        downloadWanted = true;
        pausedBeforeStart = false;
        keepUnbegun();
        if (Demo.isOffline()) {
            tellListWaits();
        } else {
            demo.say("asking for the list of maps");
            showDownload("asking for the list of maps");
        }
        if (opens)
            askForListAgain();
        else
            download();
    }

    /** A download that has bytes already keeps them in sight. */
    private void tellListWaits() {
        String waits = "the list of maps waits for a network";
        showDownload(jobIn(Job.Stage.DOWNLOADING, Job.Stage.DOWNLOAD_PAUSED)
                             .map(job
                                     -> "the download of " + titleOf(job.id()) + " is at "
                                                + percent(job.done(), job.total()) + ": " + waits)
                             .orElse(waits));
        if (!listWaitsForNetwork)
            demo.say(waits);
        listWaitsForNetwork = true;
    }

    /** The note for the next start is left at once, which a life that is killed does not get to do as it closes. */
    private void onNetworkChanged(Radio.Network network) {
        showNetwork();
        demo.leaveNote(FLIGHT_NOTE, network == Radio.Network.NONE);
        if (network == Radio.Network.NONE)
            networkWasOff = true;
        if (network == Radio.Network.NONE || manager == null)
            return;
        if (asksWhenOnline) {
            asksWhenOnline = false;
            askForListAgain();
        }
        if (resumesWhenOnline) {
            demo.say("the network is back, and so is the download");
            resume();
        }
    }

    private Optional<Job> jobIn(Job.Stage... stages) {
        if (manager == null)
            return Optional.empty();
        List<Job.Stage> wanted = List.of(stages);
        return manager.activeJobs().stream().filter(job -> wanted.contains(job.stage())).findFirst();
    }

    /**
     * A running download is paused by the engine, which tells of it. One that waits, for a network or for its list,
     * waits no more: the user is told here that it stays where it is.
     */
    private void pause() {
        boolean waits = downloadWanted || resumesWhenOnline;
        downloadWanted = false;
        resumesWhenOnline = false;
        Optional<Job> running = jobIn(Job.Stage.NEW, Job.Stage.DOWNLOADING);
        Optional<Job> waiting = jobIn(Job.Stage.DOWNLOAD_PAUSED).filter(job -> waits);
        if (running.isPresent()) {
            pauseAsked = true;
            manager.pauseDownload(running.get().id());
        } else if (waiting.isPresent()) {
            pauseAsked = true;
            tellPaused(waiting.get().id(), waiting.get().done(), waiting.get().total());
        } else if (waits && !hasJob()) {
            // The list may still come, and starts nothing; Resume download tells the wait again.
            listWaitsForNetwork = false;
            pausedBeforeStart = true;
            showDownload("the download is paused before it began");
            demo.say(PAUSED_BEFORE_START);
        } else {
            demo.say("no download is running");
        }
        keepUnbegun();
    }

    /** What the request tells of when it fails is measured against the network from now on. */
    private void askForListAgain() {
        networkWasOff = Demo.isOffline();
        manager.updateMapList();
    }

    private void resumeDownload(JobId id) {
        networkWasOff = Demo.isOffline();
        manager.resumeDownload(id);
    }

    private boolean hasJob() {
        return manager != null && !manager.activeJobs().isEmpty();
    }

    /** Without a list of this life it asks for one first, which then resumes the download from its new address. */
    private void resume() {
        resumesWhenOnline = false;
        Optional<Job> paused = jobIn(Job.Stage.DOWNLOAD_PAUSED);
        if (paused.isEmpty() && pausedBeforeStart) {
            askForList();
            return;
        }
        paused.ifPresentOrElse(job -> {
            showsProgress = true;
            downloadWanted = true;
            if (hasCurrentList && Demo.isOffline()) {
                // The engine would stop it at once, after it told that it runs.
                waitForNetwork(job.id(), job.done(), job.total());
            } else if (hasCurrentList) {
                resumeDownload(job.id());
            } else {
                if (Demo.isOffline())
                    tellListWaits();
                else
                    demo.say("asking for the list of maps, to go on with the download");
                download();
            }
        }, () -> demo.say("no download is paused"));
    }

    /** A map on its way is given up; an installed one is forgotten, and the tiles it brought are cleared away. */
    private void delete() {
        if (manager == null)
            openManager();
        Optional<Job> unfinished = manager.activeJobs().stream().findFirst();
        boolean unbegun = downloadWanted || pausedBeforeStart;
        downloadWanted = false;
        pausedBeforeStart = false;
        resumesWhenOnline = false;
        keepUnbegun();
        if (unfinished.isPresent()) {
            erasing = true;
            demo.say("deleting the download, which is not finished");
            manager.erase(unfinished.get().id());
        } else if (unbegun) {
            // The engine may still hold its request for the list, which then comes and starts nothing.
            asksWhenOnline = false;
            listWaitsForNetwork = false;
            showDownload("");
            demo.say(Demo.isOffline()
                             ? "the download is deleted before it began: nothing comes when the network is back"
                             : "the download is deleted before it began");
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
        downloadWanted = true;
        networkWasOff = Demo.isOffline();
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

    /**
     * Takes up what an earlier life left. A download waits for the user, who did not ask for it in this life; the
     * rest needs no network, and goes on.
     */
    private void openManager() {
        manager = new Manager(config(), this);
        hasCurrentList = false;
        for (Job job : manager.activeJobs())
            takeUp(job);
        takeUpUnbegun();
    }

    /**
     * A download that an earlier life asked for and that had no job yet, as it waited for its list, waits paused as
     * the others do; the engine holds no job for it, so the window keeps it in a file of its own.
     */
    private void takeUpUnbegun() {
        if (downloadWanted || pausedBeforeStart || !Files.exists(unbegunFile()))
            return;
        if (hasJob() || !manager.installedMaps().isEmpty()) {
            keepUnbegun();
            return;
        }
        pausedBeforeStart = true;
        demo.say(PAUSED_BEFORE_START);
    }

    /** The file exists exactly while a download is asked for, paused or not, and has no job yet. */
    private void keepUnbegun() {
        try {
            if ((downloadWanted || pausedBeforeStart) && !hasJob() && manager.installedMaps().isEmpty())
                Files.writeString(unbegunFile(), "");
            else
                Files.deleteIfExists(unbegunFile());
        } catch (IOException notKept) {
            demo.say("the download that waits for its list could not be kept for the next start: "
                     + notKept.getMessage());
        }
    }

    private static Path unbegunFile() {
        return Storage.folderOf(Storage.Root.DATA).resolve("unbegun-download");
    }

    private void takeUp(Job job) {
        Job.Stage stage = job.stage();
        if (stage == Job.Stage.EXTRACTED) {
            manager.apply(job.id());
        } else if (stage == Job.Stage.DOWNLOADED || stage == Job.Stage.EXTRACTION_PAUSED) {
            manager.resumeExtraction(job.id());
        } else if (stage == Job.Stage.DOWNLOADING || stage == Job.Stage.DOWNLOAD_PAUSED) {
            pauseAsked = true;
            // The engine tells of the pause of a running download; a paused one is told here.
            if (stage == Job.Stage.DOWNLOADING)
                manager.pauseDownload(job.id());
            else
                tellPaused(job.id(), job.done(), job.total());
        }
    }

    private Config config() {
        return Config.of(demo.service.url(MapListEndpoint.HOST), "/data/downloads/");
    }

    /** Says so first, since what the network's change sets off is told at once. */
    private void toggleFlightMode() {
        boolean wasOn = Demo.isOffline();
        demo.say(wasOn ? "on wifi" : "no network");
        Radio.connect(wasOn ? Radio.Network.WIFI : Radio.Network.NONE);
    }
}
