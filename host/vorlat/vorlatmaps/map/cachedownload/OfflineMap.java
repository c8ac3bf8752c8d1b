package vorlat.vorlatmaps.map.cachedownload;

import java.util.List;
import vorlat.core.RecordReader;

/** An entry of the available or the installed list. */
public record OfflineMap(int id, String layer, float longitude, float latitude, String title, String subtitle,
        List<Datasource> datasources) {
    /**
     * One archive of the map: {@code downloadSize} is its bytes, {@code size} the bytes extracted from it. In the
     * installed list the url is empty.
     */
    public record Datasource(int id, int isDefault, String title, String subtitle, String url, long downloadSize,
            long size, int version, String versionName) {
        static Datasource read(RecordReader in) {
            return new Datasource(in.readInt(), in.readInt(), in.readString(), in.readString(), in.readString(),
                    in.readLong(), in.readLong(), in.readInt(), in.readString());
        }
    }

    static OfflineMap read(RecordReader in) {
        return new OfflineMap(in.readInt(), in.readString(), in.readFloat(), in.readFloat(), in.readString(),
                in.readString(), in.readList(Datasource::read));
    }

    /** The job of the first data source. */
    public JobId jobId() {
        return new JobId(id, datasources.get(0).id);
    }
}
