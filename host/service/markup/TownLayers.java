package service.markup;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;
import service.Request;
import service.Response;
import service.Xml;
import service.town.Point;
import service.town.Polyline;
import service.town.Shop;
import service.town.Town;
import service.town.TransitLine;

/** The widget layers of the town. Their styles are left to the {@link StyleEndpoint}. */
public final class TownLayers {
    public static final String SHOPS_PATH = "widgets/shops";
    public static final String BUSES_PATH = "widgets/buses";

    private static final int BUS_COUNT = 4;
    private static final int BUS_SPEED_KMH = 30;

    private TownLayers() {}

    /** Every shop with its balloon, and the bus line that leads to them. */
    public static Response shops(Request request) {
        request.expectGet();
        List<Xml> objects = new ArrayList<>(Town.get().shops().stream().map(TownLayers::shop).toList());
        TransitLine line = Town.get().bus();
        objects.add(Markup.line(line.path().points()).add("gml:name", "Bus " + line.name()));
        Xml metaData = any().add("url", request.origin() + SHOPS_PATH).add("action", "shops");
        return Response.xml(Markup.document(Markup.collection(objects).add(Markup.metaData(metaData)))).gzipped();
    }

    /** A public-transport layer: buses, evenly spread along their line. */
    public static Response buses(Request request) {
        request.expectGet();
        List<Xml> buses = new ArrayList<>();
        for (int i = 0; i < BUS_COUNT; i++)
            buses.add(bus(Town.get().bus(), shareOf(i)));
        Xml timing = Xml.of("meta").add("next_update", 30).add("transport_expire_in", 60).add("retry_timeout", 10);
        return Response.xml(Markup.document(Markup.collection(buses).add(Markup.metaData(any().add(timing)))));
    }

    /** Where the buses are. */
    public static List<Point> busPlaces() {
        Polyline path = Town.get().bus().path();
        return IntStream.range(0, BUS_COUNT).mapToObj(i -> path.pointAt(shareOf(i) * path.length())).toList();
    }

    /** How far along its line a bus is. */
    private static double shareOf(int bus) {
        return (bus + 0.5) / BUS_COUNT;
    }

    private static Xml shop(Shop shop) {
        String style = "#" + StyleEndpoint.nameOf(shop.category());
        Xml title = Xml.of("title", Xml.of("icon").attr("style", style)).text(shop.name());
        Xml balloon = Xml.of("balloon", title).add("subtitle", shop.house().address());
        return Markup.point(shop.position())
                .add("gml:name", shop.name())
                .add("gml:description", shop.category().title())
                .add("vmaps:style", style)
                .add(Markup.metaData(any().add(balloon)));
    }

    private static Xml bus(TransitLine line, double share) {
        Polyline path = line.path();
        double offset = share * path.length();
        Xml vehicle = any().add("vehicle_type", "bus")
                              .add("direction", (int) path.bearingAt(offset))
                              .add("speed", BUS_SPEED_KMH)
                              .add("route", line.name())
                              .add("route_name", line.stops().get(line.stops().size() - 1).name());
        return Markup.point(path.pointAt(offset))
                .add("vmaps:style", "#" + StyleEndpoint.BUS)
                .add(Markup.metaData(vehicle));
    }

    private static Xml any() {
        return Xml.of("vmaps:AnyMetaData");
    }
}
