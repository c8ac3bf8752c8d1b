package vorlat.vorlatmaps.map.cachedownload;

import vorlat.core.RecordReader;

public record JobEvent(Code code, JobId id, long done, long total) {
    /** In the engine's order. */
    public enum Code {
        DOWNLOAD_RUNNING,
        DOWNLOAD_PAUSED,
        DOWNLOAD_FINISHED,
        DOWNLOAD_PROGRESS,
        EXTRACTION_RUNNING,
        EXTRACTION_PAUSED,
        EXTRACTION_PROGRESS,
        EXTRACTION_FINISHED,
        APPLIED,
        DOWNLOAD_FAILED,
        DOWNLOAD_RESTARTED,
        FAILED,
        JOB_ERASED,
        MAP_ERASED
    }

    static JobEvent read(RecordReader in) {
        return new JobEvent(Code.values()[in.readInt()], JobId.read(in), in.readLong(), in.readLong());
    }
}
