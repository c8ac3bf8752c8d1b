package vorlat.vorlatmaps.map.cachedownload;

import java.nio.ByteBuffer;
import java.util.List;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordReader;

/**
 * Offline maps. A finished download is extracted by itself; installing it is up to the application, which calls
 * {@link #apply} on {@link JobEvent.Code#EXTRACTION_FINISHED}, and for each job that it finds extracted at the start.
 * Main thread only. It has to be closed before the engine shuts down; of one left open, the shutdown ends the worker
 * threads, after the task that each runs, and the manager does nothing more.
 */
public final class Manager implements AutoCloseable {
    public enum ListStatus { UPDATED, UNCHANGED, FAILED }

    public interface Listener {
        default void onMapListUpdated(ListStatus status) {}

        default void onInstalledMapListUpdated(JobId changed) {}

        default void onInstalledMapListCleared() {}

        /** One change of state, or the latest progress of some jobs. */
        default void onJobEvents(List<JobEvent> events) {}
    }

    private final Listener listener;
    private long handle;

    /** Takes up the jobs of an earlier process, without telling the listener: see {@link #activeJobs}. */
    public Manager(Config config, Listener listener) {
        this.listener = listener;
        handle = nativeInit(config);
    }

    public void updateConfig(Config config) {
        updateConfig(handle, config);
    }

    public List<OfflineMap> availableMaps() {
        return new RecordReader(getMapList(handle)).readList(OfflineMap::read);
    }

    public List<OfflineMap> installedMaps() {
        return new RecordReader(getInstalledMapList(handle)).readList(OfflineMap::read);
    }

    public List<Job> activeJobs() {
        return new RecordReader(getActiveJobs(handle)).readList(Job::read);
    }

    public void updateMapList() {
        updateMapList(handle);
    }

    /** Their tiles stay in the cache. */
    public void forgetInstalledMaps() {
        clearInstalledMapList(handle);
    }

    /**
     * Also deletes the ".zip" files of that directory that are not map archives. An archive whose job fails, or is
     * erased before its map is applied, comes back to that directory under its own name.
     */
    public void importUserArchives() {
        grabUserCaches(handle);
    }

    public void pauseAll() {
        pauseAll(handle);
    }

    /**
     * Goes on from the bytes received. A map that is installed has no job, so it is downloaded again from byte 0 and
     * installed over itself. After a restart, a download that was taken up asks at the address of the list stored
     * with it until a new list has come.
     */
    public void resumeDownload(JobId job) {
        resumeDownloadJob(handle, job.map(), job.datasource());
    }

    public void pauseDownload(JobId job) {
        pauseDownloadJob(handle, job.map(), job.datasource());
    }

    public void resumeExtraction(JobId job) {
        resumeCacheExtractingJob(handle, job.map(), job.datasource());
    }

    public void pauseExtraction(JobId job) {
        pauseCacheExtractingJob(handle, job.map(), job.datasource());
    }

    public void apply(JobId job) {
        applyJob(handle, job.map(), job.datasource());
    }

    /**
     * Gives up a job and deletes its files; nothing, and no event, for a key without a job. An installed map is
     * deleted by {@link #forgetInstalledMaps} and then {@code MapController.doClearCache} while the map is open.
     */
    public void erase(JobId job) {
        eraseJob(handle, job.map(), job.datasource());
    }

    @Override
    public void close() {
        nativeDestroy(handle);
        handle = 0;
    }

    @CalledByEngine
    private void onMapListUpdated(int status) {
        listener.onMapListUpdated(ListStatus.values()[status]);
    }

    @CalledByEngine
    private void onInstalledMapListUpdated(int map, int datasource) {
        listener.onInstalledMapListUpdated(new JobId(map, datasource));
    }

    @CalledByEngine
    private void onInstalledMapListCleared() {
        listener.onInstalledMapListCleared();
    }

    /** The buffer is read first, because a listener's commands make the engine write it again. */
    @CalledByEngine
    private void onJobStateUpdated(ByteBuffer record) {
        listener.onJobEvents(new RecordReader(record).readList(JobEvent::read));
    }

    private native long nativeInit(Config config);

    private native void nativeDestroy(long handle);

    private native void updateConfig(long handle, Config config);

    private native ByteBuffer getMapList(long handle);

    private native ByteBuffer getInstalledMapList(long handle);

    private native ByteBuffer getActiveJobs(long handle);

    private native void updateMapList(long handle);

    private native void clearInstalledMapList(long handle);

    private native void grabUserCaches(long handle);

    private native void pauseAll(long handle);

    private native void resumeDownloadJob(long handle, int map, int datasource);

    private native void pauseDownloadJob(long handle, int map, int datasource);

    private native void resumeCacheExtractingJob(long handle, int map, int datasource);

    private native void pauseCacheExtractingJob(long handle, int map, int datasource);

    private native void applyJob(long handle, int map, int datasource);

    private native void eraseJob(long handle, int map, int datasource);
}
