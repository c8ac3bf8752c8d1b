package service.jams;

import java.util.List;
import service.Endpoint;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;
import service.town.Traffic.Flow;

/** The colours and widths of the jam lines, by day and by night. */
public final class JamsStylesEndpoint implements Endpoint {
    public static final String PATH = "trafficget/tjamstyles.gz";

    /** By flow, as 0xRRGGBB. */
    private static final List<Integer> DAY_COLOURS = List.of(0x3DBB4A, 0xF7C325, 0xEE4433, 0xA01818);
    private static final List<Integer> NIGHT_COLOURS = List.of(0x26803A, 0xB08A1A, 0xB03024, 0x781C3C);

    private static final int OPAQUE = 0xFF000000;
    private static final int NIGHT_ID_OFFSET = 100;
    private static final int MAX_ZOOM = 17;
    private static final int FIRST_ZOOM_WITH_ARROWS = 15;

    /** The document counts its zooms down from this one. */
    private static final int ZOOM_MIRROR = 23;

    /** The jam level that stands for a flow on the wire. */
    public static int levelOf(Flow flow) {
        return flow.ordinal() + 1;
    }

    /** As 0xRRGGBB. */
    public static int colourOf(Flow flow, boolean night) {
        return (night ? NIGHT_COLOURS : DAY_COLOURS).get(flow.ordinal());
    }

    /** In pixels at normal density. */
    public static double lineWidth(int zoom) {
        return zoom >= FIRST_ZOOM_WITH_ARROWS ? 7 : Math.max(2, zoom - 10);
    }

    @Override
    public Response handle(Request request) {
        Parameters query = request.expectGet();
        query.uuid();
        query.oneOf("scalefactor", "1.0", "2.0");

        Xml root = Xml.of("tjam_styles");
        for (Flow flow : Flow.values())
            root.add(style(flow, false)).add(style(flow, true));
        return Response.xml(root).gzipped();
    }

    private static Xml style(Flow flow, boolean night) {
        Xml style = Xml.of("style").attr("id", levelOf(flow) + (night ? NIGHT_ID_OFFSET : 0));
        style.attr("zorder", flow.ordinal());
        for (int zoom = 0; zoom <= MAX_ZOOM; zoom++) {
            Xml range = style.child("zoom").attr("from", ZOOM_MIRROR - zoom).attr("to", ZOOM_MIRROR - zoom);
            range.add("line_color", Integer.toHexString(OPAQUE | colourOf(flow, night)));
            range.add("line_width", lineWidth(zoom));
            if (zoom >= FIRST_ZOOM_WITH_ARROWS)
                range.add(arrows(night));
        }
        return style;
    }

    private static Xml arrows(boolean night) {
        return Xml.of("arrows")
                .add("color", night ? "FFC8C8C8" : "FFFFFFFF")
                .add("dash", 12)
                .add("space", 36)
                .add("thickness", 1.2)
                .add("arrow_height", 2)
                .add("arrow_length", 4);
    }
}
