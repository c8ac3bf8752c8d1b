package service;

/**
 * The tile layers on offer. resources/package/default_map_layers.xml lists the same ones. Hybrid tiles are PNG, as the
 * engine decodes that layer, but they carry the photograph: like the satellite layer, they allow no night mode, which
 * would invert the photograph's colours.
 */
public enum MapLayer {
    MAP(1, "map", "Map", true),
    SATELLITE(2, "sat", "Satellite", false),
    HYBRID(3, "hybrid", "Hybrid", false),
    METADATA(4, "meta", "Metadata", false);

    public static final int INITIAL_VERSION = 1;

    public final int id;
    public final String requestName;
    private final String title;
    private final boolean allowsNightMode;

    MapLayer(int id, String requestName, String title, boolean allowsNightMode) {
        this.id = id;
        this.requestName = requestName;
        this.title = title;
        this.allowsNightMode = allowsNightMode;
    }

    public static MapLayer named(String requestName) {
        for (MapLayer layer : values()) {
            if (layer.requestName.equals(requestName))
                return layer;
        }
        throw new BadRequest("unknown layer " + requestName);
    }

    /** The layer as an entry of a layer list. */
    public Xml describe(int version, int sizeInPixels) {
        return Xml.of("l")
                .attr("id", id)
                .attr("request", requestName)
                .attr("name", title)
                .attr("ver", version)
                .attr("service", this == METADATA ? 1 : 0)
                .attr("size_in_pixels", sizeInPixels)
                .attr("allows_night_mode", allowsNightMode ? 1 : 0);
    }
}
