package service.markup;

import java.util.List;
import java.util.Locale;
import java.util.stream.Collectors;
import service.Xml;
import service.town.Point;

/** The elements of the markup language that layers, styles and public-transport routes share. */
public final class Markup {
    private static final String NAMESPACE_BASE = "http://maps.vorlat.example";

    private Markup() {}

    /** A root that declares every canonical prefix. */
    public static Xml document(Xml... children) {
        return Xml.of("vmaps:vmaps", children)
                .attr("xmlns:vmaps", NAMESPACE_BASE + "/vmaps/1.x")
                .attr("xmlns:repr", NAMESPACE_BASE + "/representation/1.x")
                .attr("xmlns:mt", NAMESPACE_BASE + "/vmaps/masstransit/1.x")
                .attr("xmlns:gml", "http://www.opengis.net/gml");
    }

    public static Xml collection(List<Xml> members) {
        return Xml.of("vmaps:GeoObjectCollection", Xml.of("gml:featureMembers").add(members));
    }

    public static Xml point(Point place) {
        return Xml.of("vmaps:GeoObject", Xml.of("gml:Point").add("gml:pos", position(place)));
    }

    public static Xml line(List<Point> points) {
        String positions = points.stream().map(Markup::position).collect(Collectors.joining(" "));
        return Xml.of("vmaps:GeoObject", Xml.of("gml:LineString").add("gml:posList", positions));
    }

    /** The property that attaches metadata to an object or a collection. */
    public static Xml metaData(Xml content) {
        return Xml.of("gml:metaDataProperty", content);
    }

    private static String position(Point place) {
        return String.format(Locale.ROOT, "%.6f %.6f", place.lon(), place.lat());
    }
}
