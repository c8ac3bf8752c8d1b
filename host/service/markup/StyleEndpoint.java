package service.markup;

import java.awt.Color;
import java.util.Base64;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Objects;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.DoubleFunction;
import java.util.stream.Stream;
import service.BadRequest;
import service.Endpoint;
import service.Images;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;
import service.town.Shop;

/** The style server: markup styles by name, with their icons inline and drawn for the client's screen. */
public final class StyleEndpoint implements Endpoint {
    public static final String PATH = "default/styles/style";

    static final String BUS = "bus";
    private static final String SHOP = "shop";
    private static final int FIRST_ZOOM_WITH_PINS = 15;
    private static final int LAST_ZOOM = 23;

    /** By scale factor. */
    private final Map<String, DoubleFunction<Xml>> styles = new ConcurrentHashMap<>();

    public StyleEndpoint() {
        styles.put(BUS, scale -> style(BUS).add(iconStyle(Icon.badge(new Color(0x1f7a4d), "7", scale))));
        styles.put(SHOP, StyleEndpoint::shop);
        for (Shop.Category category : Shop.Category.values())
            styles.put(nameOf(category), scale -> shopOf(category, scale));
    }

    /** Adds a style, given the markup inside its element. */
    public void define(String name, String content) {
        styles.put(name, scale -> style(name).attr("hasBalloon", true).raw(content));
    }

    @Override
    public Response handle(Request request) {
        Parameters query = request.expectGet();
        query.uuid();
        BadRequest.unless(query.flag("inline"), "images can only be sent inline");
        double scale = Double.parseDouble(query.matching("scalefactor", "\\d\\.\\d"));
        BadRequest.unless(scale > 0, "the scale factor must be positive");

        List<Xml> found = Stream.of(query.matching("names", "(?s).+,").split(","))
                                  .map(styles::get)
                                  .filter(Objects::nonNull)
                                  .map(style -> style.apply(scale))
                                  .toList();
        if (found.isEmpty())
            return Response.status(404);
        Response reply = Response.xml(Markup.document(Xml.of("repr:Representation").add(found)));
        return query.flag("gzip") ? reply.gzipped() : reply;
    }

    static String nameOf(Shop.Category category) {
        return SHOP + "-" + category.name().toLowerCase(Locale.ROOT);
    }

    /** What all shops inherit: a dot, for the zoom levels at which their pins would crowd each other. */
    private static Xml shop(double scale) {
        return style(SHOP).add(iconStyle(Icon.dot(new Color(0xc2532f), scale)));
    }

    private static Xml shopOf(Shop.Category category, double scale) {
        float hue = (float) category.ordinal() / Shop.Category.values().length;
        Icon pin = Icon.pin(Color.getHSBColor(hue, 0.7f, 0.72f), category.title().substring(0, 1), scale);
        Xml range = Xml.of("repr:zoomRange").attr("min", FIRST_ZOOM_WITH_PINS).attr("max", LAST_ZOOM);
        Xml balloon = Xml.of("repr:balloonStyle", pair("repr:offset", 0, -pin.anchorY()));
        return style(nameOf(category))
                .attr("hasBalloon", true)
                .add("repr:parentStyle", "#" + SHOP)
                .add(Xml.of("repr:Overwrite", Xml.of("repr:Filter", range), iconStyle(pin), balloon));
    }

    private static Xml style(String name) {
        return Xml.of("repr:Style").attr("gml:id", name);
    }

    private static Xml iconStyle(Icon icon) {
        return Xml.of("repr:iconStyle")
                .add("repr:href",
                        "data:image/png;base64," + Base64.getEncoder().encodeToString(Images.png(icon.picture())))
                .add(pair("repr:size", icon.picture().getWidth(), icon.picture().getHeight()))
                .add(pair("repr:offset", -icon.anchorX(), -icon.anchorY()));
    }

    private static Xml pair(String name, int x, int y) {
        return Xml.of(name).attr("x", x).attr("y", y);
    }
}
