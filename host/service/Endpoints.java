package service;

import java.util.HashMap;
import java.util.List;
import java.util.Map;
import service.jams.JamsEndpoint;
import service.jams.JamsStylesEndpoint;
import service.markup.StyleEndpoint;
import service.markup.TownLayers;
import service.offline.ArchiveEndpoint;
import service.offline.MapListEndpoint;
import service.panoramas.PanoramaEndpoints;
import service.routing.RouterEndpoint;
import service.search.ReviewEndpoint;
import service.search.SearchEndpoint;
import service.statistics.RoughnessEndpoint;
import service.statistics.RouteErrorEndpoint;
import service.statistics.TrafficCollectEndpoint;
import service.statistics.UserReportEndpoint;
import service.statistics.WifiPoolEndpoint;
import service.tiles.TileEndpoint;

/**
 * Everything the service answers. A path begins with the host type under which the start-up reply announces it, so a
 * request sent to the wrong host finds nothing. A path that ends in "/*" stands for all the names in that folder.
 */
final class Endpoints {
    static final List<String> HOST_TYPES = List.of("default", "startup", "tiles", "cellid", "trafficget",
            "trafficcollect", "router", "search", "streetview", "feedback", "bumps", "voice");

    private Endpoints() {}

    static Map<String, Endpoint> create() {
        Map<String, Endpoint> table = new HashMap<>();
        StartupEndpoint startup = new StartupEndpoint();
        table.put(StartupEndpoint.PATH, startup);
        table.put(TileEndpoint.PATH, new TileEndpoint(startup::layerVersion));
        table.put(JamsStylesEndpoint.PATH, new JamsStylesEndpoint());
        table.put(JamsEndpoint.PATH, new JamsEndpoint());
        table.put(PositioningEndpoint.PATH, new PositioningEndpoint());
        table.put(RouterEndpoint.PATH, new RouterEndpoint());
        ReviewEndpoint reviews = new ReviewEndpoint();
        putAll(table, SearchEndpoint.PATHS, new SearchEndpoint(reviews));
        putAll(table, ReviewEndpoint.PATHS, reviews);
        table.put(StyleEndpoint.PATH, new StyleEndpoint());
        table.put(TownLayers.SHOPS_PATH, TownLayers::shops);
        table.put(TownLayers.BUSES_PATH, TownLayers::buses);
        ArchiveEndpoint archives = new ArchiveEndpoint();
        table.put(ArchiveEndpoint.PATH, archives);
        table.put(MapListEndpoint.PATH, new MapListEndpoint(archives));
        table.put(SpeechGateway.PATH, new SpeechGateway());
        table.put(SpeechGateway.STREAMED_PATH, new SpeechGateway());
        PanoramaEndpoints.addTo(table);
        table.put(RoughnessEndpoint.PATH, new RoughnessEndpoint());
        table.put(RouteErrorEndpoint.PATH, new RouteErrorEndpoint());
        table.put(TrafficCollectEndpoint.PATH, new TrafficCollectEndpoint());
        table.put(UserReportEndpoint.PATH, new UserReportEndpoint());
        table.put(WifiPoolEndpoint.PATH, new WifiPoolEndpoint());
        return table;
    }

    private static void putAll(Map<String, Endpoint> table, List<String> paths, Endpoint endpoint) {
        paths.forEach(path -> table.put(path, endpoint));
    }
}
