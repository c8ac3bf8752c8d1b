package service.panoramas;

import java.util.Locale;
import java.util.Map;
import service.Endpoint;
import service.Images;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;
import service.town.House;
import service.town.Point;
import service.town.Shop;
import service.town.Town;

/** The panorama host: the node nearest to a place, a node's description, and the tiles of its picture. */
public final class PanoramaEndpoints {
    public static final String HOTSPOT = "streetview/stv/hotspot";
    public static final String DATA = "streetview/stv/data";
    public static final String TILE = "streetview/stv/tile";

    private static final int VIEW_SPAN_DEGREES = 120;
    private static final double PLATE_HEIGHT_M = 3.6;

    private PanoramaEndpoints() {}

    public static void addTo(Map<String, Endpoint> table) {
        table.put(HOTSPOT, PanoramaEndpoints::hotspot);
        table.put(DATA, PanoramaEndpoints::data);
        table.put(TILE, PanoramaEndpoints::tile);
    }

    private static Response hotspot(Request request) {
        Parameters query = checked(request);
        query.oneOf("ol", "stv");
        query.oneOf("oid", "");
        double[] lonLat = query.decimals("oll", 2);

        Xml reply = Xml.of("nearestObjects");
        Xml list = reply.child("nearestObjects");
        Node.near(Point.ofLatLon(lonLat[1], lonLat[0]))
                .ifPresent(node -> list.child("object").add("id", node.id()).add("base", lonLat(node.position())));
        return Response.xml(reply);
    }

    private static Response data(Request request) {
        return Node.withId(checked(request).nonEmpty("oid"))
                .map(node -> Response.xml(Xml.of("panorama", describe(node, request.origin()), annotate(node))))
                .orElse(Response.status(404));
    }

    private static Response tile(Request request) {
        Parameters query = request.expectGet();
        checkPreview(query);
        Level level = new Level(query.integer("z", 0, Level.COUNT - 1));
        int x = query.integer("x", 0, level.columns() - 1);
        int y = query.integer("y", 0, level.rows() - 1);
        return Node.withId(query.nonEmpty("oid"))
                .map(node -> Response.ok("image/jpeg", Images.jpeg(new Photographer(node).tile(level, x, y))))
                .orElse(Response.status(404));
    }

    private static Parameters checked(Request request) {
        Parameters query = request.expectGet();
        query.uuid();
        query.lang();
        query.oneOf("ver", "1");
        checkPreview(query);
        return query;
    }

    private static void checkPreview(Parameters query) {
        if (query.has("preview"))
            query.oneOf("preview", "1");
    }

    private static Xml describe(Node node, String origin) {
        Xml images = Xml.of("Images").add("href", origin + TILE + "?oid=" + node.id() + "&%c");
        images.child("Tiles").add("width", Level.TILE_PX).add("height", Level.TILE_PX);
        for (int zoom = 0; zoom < Level.COUNT; zoom++) {
            Level level = new Level(zoom);
            images.child("Zoom")
                    .add("level", zoom)
                    .add("width", level.columns() * Level.TILE_PX)
                    .add("height", level.rows() * Level.TILE_PX);
        }
        return Xml.of("Data", point(node.position(), Node.EYE_HEIGHT_M),
                Xml.of("EquirectangularProjection", angles("Origin", node.originBearing(), 0)), images,
                Xml.of("View", angles("Span", VIEW_SPAN_DEGREES, VIEW_SPAN_DEGREES),
                        angles("Direction", node.links().get(0).bearing(), 0)));
    }

    private static Xml annotate(Node node) {
        Xml annotation = Xml.of("Annotation");
        Xml thoroughfares = annotation.child("Thoroughfares");
        for (Node.Link link : node.links()) {
            thoroughfares.child("Thoroughfare")
                    .add(angles("Direction", link.bearing(), 0))
                    .child("Connection")
                    .add("gml:name", link.street().name())
                    .add("href", link.id());
        }
        Xml markers = annotation.child("Markers");
        for (House house : node.markedHouses()) {
            markers.child("Marker")
                    .add("gml:description", Town.get().shopIn(house).map(Shop::name).orElse(house.address()))
                    .add("gml:name", house.number())
                    .add(point(house.door(), PLATE_HEIGHT_M))
                    .add("style", "#markerStyle");
        }
        return annotation;
    }

    private static Xml angles(String name, double horizontal, double vertical) {
        return Xml.of(name).add("gml:horizontalAngle", horizontal).add("gml:verticalAngle", vertical);
    }

    private static Xml point(Point place, double height) {
        return Xml.of("gml:Point").add("gml:pos", lonLat(place) + " " + height);
    }

    private static String lonLat(Point place) {
        return String.format(Locale.ROOT, "%.7f %.7f", place.lon(), place.lat());
    }
}
