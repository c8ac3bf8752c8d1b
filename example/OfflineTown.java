package example;

import java.util.List;
import phone.Phone;
import vorlat.core.EngineView;
import vorlat.vorlatmaps.map.cachedownload.Config;
import vorlat.vorlatmaps.map.cachedownload.Job;
import vorlat.vorlatmaps.map.cachedownload.JobEvent;
import vorlat.vorlatmaps.map.cachedownload.JobId;
import vorlat.vorlatmaps.map.cachedownload.Manager;
import vorlat.vorlatmaps.map.cachedownload.OfflineMap;

/**
 * An application of its own that downloads the town's offline map from the stand-in service and installs it into the
 * map's tile cache, all on the main thread. It fails when the town is not installed. Argument: an empty folder for the
 * phone's state.
 */
public final class OfflineTown implements Manager.Listener {
    /** Holds nothing but downloads, since the engine rearranges every directory in it. */
    private static final String DOWNLOADS = "/data/downloads/";

    private Manager manager;
    private Manager.ListStatus listStatus;
    private boolean installed;
    private boolean failed;

    public static void main(String[] arguments) {
        TownMap.onTheTown(arguments[0], service -> {
            EngineView view = new EngineView(480, 640);
            view.resume();
            try {
                new OfflineTown().install(service.url("offline/"));
            } finally {
                view.pause();
                view.close();
            }
        });
        System.out.println("the town was downloaded and installed");
    }

    private void install(String mapListHost) {
        // The configuration is valid once the start-up reply has given the phone its uuid.
        Phone.await("the start-up reply", () -> Config.of(mapListHost, DOWNLOADS).isValid());
        manager = new Manager(Config.of(mapListHost, DOWNLOADS), this);
        // A job that an earlier process left extracted waits to be applied.
        for (Job job : manager.activeJobs()) {
            if (job.stage() == Job.Stage.EXTRACTED)
                manager.apply(job.id());
        }
        manager.updateMapList();
        Phone.await("the list of maps", () -> listStatus != null);
        TownMap.check(listStatus != Manager.ListStatus.FAILED, "a list of maps");
        OfflineMap town = manager.availableMaps().get(0);
        manager.resumeDownload(town.jobId());
        Phone.await("the town installed", () -> installed || failed);
        List<OfflineMap> maps = manager.installedMaps();
        TownMap.check(!failed && maps.size() == 1 && maps.get(0).title().equals(town.title()), "the town installed");
        manager.close();
    }

    @Override
    public void onMapListUpdated(Manager.ListStatus status) {
        listStatus = status;
    }

    @Override
    public void onJobEvents(List<JobEvent> events) {
        for (JobEvent event : events) {
            if (event.code() == JobEvent.Code.EXTRACTION_FINISHED)
                manager.apply(event.id());
            else if (event.code() == JobEvent.Code.FAILED)
                failed = true;
            // Before this process's list, a download taken up asks at the address that the last one stored.
            else if (event.code() == JobEvent.Code.DOWNLOAD_FAILED && listStatus != null)
                failed = true;
        }
    }

    @Override
    public void onInstalledMapListUpdated(JobId changed) {
        installed = true;
    }
}
