package service;

import java.util.EnumMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** Gives a client its identity, the hosts, the feature switches and the layers. */
public final class StartupEndpoint implements Endpoint {
    public static final String PATH = "startup/startup";
    public static final String ISSUED_UUID = "7d1f0c5a9b3e4f6881a2c4d6e8f01b3d";
    public static final String ISSUED_DEVICE_ID = "c0ffee5a9b3e4f6881a2c4d6e8f01b3d";

    private static final int TILE_PIXELS = 128;

    private final Map<MapLayer, Integer> layerVersions = new EnumMap<>(MapLayer.class);
    private final Map<String, Xml> features = new LinkedHashMap<>();
    private Xml openingPosition;

    public synchronized int layerVersion(MapLayer layer) {
        return layerVersions.getOrDefault(layer, MapLayer.INITIAL_VERSION);
    }

    public synchronized void setLayerVersion(MapLayer layer, int version) {
        layerVersions.put(layer, version);
    }

    /** Lists a feature in later replies, and returns its element for the caller to fill. */
    public synchronized Xml feature(String name) {
        features.put(name, Xml.of(name));
        return features.get(name);
    }

    public synchronized void setOpeningPosition(double latitude, double longitude, int zoom) {
        openingPosition =
                Xml.of("openpos").attr("lat", latitude).attr("lon", longitude).attr("zoomid", zoom).attr("success", 1);
    }

    @Override
    public synchronized Response handle(Request request) {
        Parameters query = request.expectGet();
        checkClientDescription(query);

        String uuid = query.text("uuid");
        Xml reply = Xml.of("startup").add("uuid", uuid.isEmpty() ? ISSUED_UUID : uuid);
        if (query.has("deviceid") && query.text("deviceid").isEmpty())
            reply.add("deviceid", ISSUED_DEVICE_ID);

        Xml hosts = reply.child("query_hosts");
        for (String type : Endpoints.HOST_TYPES)
            hosts.child("host").attr("type", type).text(request.origin() + type);

        reply.child("features").add(List.copyOf(features.values()));

        Xml layers = reply.child("map_layers");
        for (MapLayer layer : MapLayer.values())
            layers.add(layer.describe(layerVersion(layer), TILE_PIXELS));
        // The town is drawn in raster tiles alone, so the list of vector layers is empty.
        reply.child("vector_map_layers");

        if (openingPosition != null)
            reply.add(openingPosition);
        return Response.xml(reply);
    }

    private static void checkClientDescription(Parameters query) {
        query.lang();
        query.oneOf("utf", "1");
        query.integer("app_version");
        query.decimal("scalefactor");
        List.of("model", "manufacturer", "os_version", "app_platform", "build_number").forEach(query::text);
        if (query.has("ll"))
            query.decimals("ll", 2);
    }
}
