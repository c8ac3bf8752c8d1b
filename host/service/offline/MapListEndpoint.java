package service.offline;

import java.time.ZoneOffset;
import java.time.ZonedDateTime;
import java.time.format.DateTimeFormatter;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import service.BadRequest;
import service.Endpoint;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;

/** Lists the maps that can be downloaded: the town, unless a test offers others. */
public final class MapListEndpoint implements Endpoint {
    /** The application is configured with this host; the start-up reply does not name it. */
    public static final String HOST = "offline/";
    public static final String PATH = HOST + "getmaplist/";

    static final ZonedDateTime FIRST_PUBLISHED = ZonedDateTime.of(2013, 7, 19, 12, 0, 0, 0, ZoneOffset.UTC);

    private final ArchiveEndpoint archives;
    private final Map<Integer, MapPackage> townByScale = new HashMap<>();
    private List<MapPackage> offered;
    private ZonedDateTime published = FIRST_PUBLISHED;
    private boolean listSent;

    public MapListEndpoint(ArchiveEndpoint archives) {
        this.archives = archives;
    }

    /** Publishes a new list. */
    public synchronized void offer(MapPackage... packages) {
        offered = List.of(packages);
        published = published.plusDays(1);
    }

    @Override
    public synchronized Response handle(Request request) {
        Parameters query = request.expectGet();
        query.uuid();
        query.oneOf("ver", "2");
        query.integer("size", 1, Integer.MAX_VALUE);
        BadRequest.unless(query.lang().equals(request.header("Accept-Language")), "two different languages");
        int scale = Double.parseDouble(query.matching("scalefactor", "\\d\\.\\d")) > 1 ? 200 : 100;

        String date = DateTimeFormatter.RFC_1123_DATE_TIME.format(published);
        List<MapPackage> packages =
                offered != null ? offered : List.of(townByScale.computeIfAbsent(scale, TownPackage::create));
        Xml list = Xml.of("maplist");
        for (MapPackage map : packages)
            list.add(map.describe(request.origin() + archives.put(map.fileName(scale), map.archive())));

        // A list from an earlier run of the service has the same date, but names a port that is gone.
        if (listSent && date.equals(request.header("If-Modified-Since")))
            return Response.status(304);
        listSent = true;
        Response reply = Response.xml(list).withHeader("Last-Modified", date);
        return "gzip".equals(request.header("Accept-Encoding")) ? reply.gzipped() : reply;
    }
}
