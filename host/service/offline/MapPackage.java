package service.offline;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.channels.Channels;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import service.Xml;
import service.town.Point;

/** A downloadable map with one data source: files of the tile cache, and the archive that holds them. */
public final class MapPackage {
    public static final int DATASOURCE_ID = 1;

    private final int mapId;
    private final int version;
    private final String title;
    private final Map<String, byte[]> files;
    private final byte[] archive;
    /** What the archive's entries hold, its description included. */
    private long unpackedSize;

    /** @param files by their paths in the cache directory */
    public MapPackage(int mapId, int version, String title, Map<String, byte[]> files) {
        this.mapId = mapId;
        this.version = version;
        this.title = title;
        this.files = files;
        archive = pack(description());
    }

    public byte[] archive() {
        return archive;
    }

    String fileName(int scale) {
        return mapId + "-" + version + "-" + scale + ".zip";
    }

    /** The package as an entry of the map list. */
    Xml describe(String url) {
        return describe(url, archive.length);
    }

    /**
     * The description that the archive holds, whose size counts every entry, itself included. Its length can change
     * with the number of digits of that size, so it is made until the two agree.
     */
    private byte[] description() {
        long tiles = files.values().stream().mapToLong(file -> file.length).sum();
        unpackedSize = tiles;
        byte[] description;
        while (tiles + (description = describe("", 0).bytes()).length != unpackedSize)
            unpackedSize = tiles + description.length;
        return description;
    }

    private Xml describe(String url, int downloadSize) {
        Xml source = Xml.of("datasource")
                             .attr("id", DATASOURCE_ID)
                             .attr("default", 1)
                             .add("title", "Street map")
                             .add("url", url)
                             .add("downloadsize", downloadSize)
                             .add("size", unpackedSize);
        return Xml.of("map")
                .attr("id", mapId)
                .add("layer", "map")
                .add("center", Point.CENTRE_LON + " " + Point.CENTRE_LAT)
                .add("title", title)
                .add("version", version)
                .add("versionname", "Edition " + version)
                .add(Xml.of("datasources", source));
    }

    private byte[] pack(byte[] description) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try (ZipOutputStream zip = new ZipOutputStream(bytes)) {
            add(zip, "mapinfo.xml", description);
            for (Map.Entry<String, byte[]> file : files.entrySet())
                add(zip, file.getKey(), file.getValue());
        } catch (IOException impossible) {
            throw new UncheckedIOException(impossible);
        }
        return bytes.toByteArray();
    }

    private static void add(ZipOutputStream zip, String name, byte[] content) throws IOException {
        ZipEntry entry = new ZipEntry(name);
        // The same package must give the same bytes to a download that is resumed against a later service.
        entry.setTimeLocal(MapListEndpoint.FIRST_PUBLISHED.toLocalDateTime());
        zip.putNextEntry(entry);
        // From a buffer, because under -Xcheck:jni the deflater would copy a whole array for every few bytes it writes.
        Channels.newChannel(zip).write(ByteBuffer.wrap(content));
    }
}
