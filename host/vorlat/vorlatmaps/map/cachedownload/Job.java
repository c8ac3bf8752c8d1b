package vorlat.vorlatmaps.map.cachedownload;

import vorlat.core.RecordReader;

/** A map on its way. The two counts are bytes of the download, or of the extraction. */
public record Job(Stage stage, long done, long total, JobId id) {
    /** In the engine's order. */
    public enum Stage {
        NEW,
        DOWNLOADING,
        DOWNLOAD_PAUSED,
        DOWNLOADED,
        EXTRACTING,
        EXTRACTION_PAUSED,
        EXTRACTED,
        APPLYING,
        IMPORTING
    }

    static Job read(RecordReader in) {
        return new Job(Stage.values()[in.readInt()], in.readLong(), in.readLong(), JobId.read(in));
    }
}
