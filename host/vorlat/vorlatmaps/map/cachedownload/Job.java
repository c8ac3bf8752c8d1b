package vorlat.vorlatmaps.map.cachedownload;

import vorlat.core.RecordReader;

/** A map on its way. The two counts are bytes of the download, or of the extraction. */
public record Job(Stage stage, long done, long total, JobId id) {
    /** In the engine's order. */
    public enum Stage {
        /** Not begun, as after {@link Manager#apply} of a map with nothing extracted. */
        NEW,
        DOWNLOADING,
        /** Also after a failed download, which {@link Manager#resumeDownload} tries again. */
        DOWNLOAD_PAUSED,
        /** The archive is whole; the extraction begins by itself right after. */
        DOWNLOADED,
        EXTRACTING,
        EXTRACTION_PAUSED,
        /** Waits for {@link Manager#apply}, across restarts too. */
        EXTRACTED,
        APPLYING,
        /** An archive of the user's is on its way into the job's folder. */
        IMPORTING
    }

    static Job read(RecordReader in) {
        return new Job(Stage.values()[in.readInt()], in.readLong(), in.readLong(), JobId.read(in));
    }
}
