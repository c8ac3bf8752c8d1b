package service.jams;

import com.google.protobuf.ByteString;
import java.awt.geom.Rectangle2D;
import java.nio.charset.StandardCharsets;
import java.util.List;
import proto.jams.v2.JamsProto;
import service.BadRequest;
import service.Endpoint;
import service.PacketId;
import service.Parameters;
import service.Request;
import service.Response;
import service.town.Point;
import service.town.Tile;
import service.town.Town;
import service.town.Traffic;

/** The traffic on the town's main roads within a world rectangle, and the town's traffic score. */
public final class JamsEndpoint implements Endpoint {
    public static final String PATH = "trafficget/jamsvec";
    public static final int EXPIRATION_SECONDS = 120;
    public static final int LIFETIME_SECONDS = 600;

    /** The informer's colour code for yellow. */
    private static final int SCORE_COLOUR = 2;

    /** Farther out the town is too small for lines. */
    private static final int FIRST_ZOOM_WITH_LINES = 10;

    private static final List<String> PARAMETERS = List.of("uuid", "zoom", "tl_x", "tl_y", "br_x", "br_y", "packetid",
            "ver", "betajams", "binary", "gzip", "scalefactor");

    private volatile boolean rushHour;

    /** Until this is set every reply is empty, so that nothing lies over the map of a test that reads the screen. */
    public void setRushHour(boolean rushHour) {
        this.rushHour = rushHour;
    }

    @Override
    public Response handle(Request request) {
        Parameters query = request.expectGet();
        check(query);
        int zoom = query.integer("zoom", 0, 17);
        Rectangle2D area = areaOf(query);

        JamsProto.Message.Builder reply = emptyReply(EXPIRATION_SECONDS);
        if (rushHour) {
            reply.setMeta(
                    reply.getMeta().toBuilder().addInformers(informer(Point.CENTRE, Traffic.SCORE, SCORE_COLOUR)));
            if (zoom >= FIRST_ZOOM_WITH_LINES)
                reply.addAllTracks(tracksIn(area, zoom));
        }
        return Response.binary(reply.build().toByteArray()).gzipped();
    }

    public static JamsProto.Message.Builder emptyReply(int expirationSeconds) {
        return JamsProto.Message.newBuilder().setMagic("JAMS").setMeta(
                JamsProto.JamsMeta.newBuilder()
                        .setOpaque1(0)
                        .setExpirationSeconds(expirationSeconds)
                        .setInformerLifetimeSeconds(LIFETIME_SECONDS)
                        .setDisplayLifetimeSeconds(LIFETIME_SECONDS)
                        .setOpaque5(0));
    }

    public static JamsProto.JamsTrack track(Traffic.Flow flow, List<Point> points) {
        return JamsProto.JamsTrack.newBuilder()
                .setOpaque1(0)
                .setLevel(JamsStylesEndpoint.levelOf(flow))
                .setOpaque3(0)
                .setOrder(0)
                .addAllPoints(points.stream().map(JamsEndpoint::point).toList())
                .build();
    }

    private static JamsProto.JamsInformer informer(Point place, int value, int colourCode) {
        return JamsProto.JamsInformer.newBuilder()
                .setPosition(point(place))
                .setValue(value)
                .setColor(colourCode)
                .setText(ByteString.copyFromUtf8(Town.NAME))
                .build();
    }

    /** The ground that a request asks for. */
    public static Rectangle2D areaOf(Parameters query) {
        Point topLeft = Point.ofWorld(query.integer("tl_x"), query.integer("tl_y"));
        Point size = Point.ofWorld(query.integer("br_x"), query.integer("br_y")).minus(topLeft);
        BadRequest.unless(size.x() >= 0 && size.y() >= 0, "the corners are swapped");
        return new Rectangle2D.Double(topLeft.x(), topLeft.y(), size.x(), size.y());
    }

    /** Each direction keeps to its right, so that both show. */
    private static List<JamsProto.JamsTrack> tracksIn(Rectangle2D area, int zoom) {
        double offsetMetres = (JamsStylesEndpoint.lineWidth(zoom) + 1) / 2 * Tile.sideMetres(zoom) / Tile.SIZE_PX;
        return Traffic.measuredEdges()
                .stream()
                .filter(edge -> edge.path().mayTouch(area))
                .map(edge -> track(Traffic.flowOf(edge), edge.path().shifted(offsetMetres).points()))
                .toList();
    }

    private static void check(Parameters query) {
        BadRequest.unless(query.names().equals(PARAMETERS), "the parameters must be " + PARAMETERS);
        query.oneOf("ver", "2");
        query.oneOf("binary", "2");
        query.oneOf("scalefactor", "1.0", "2.0");
        query.flag("betajams");
        query.flag("gzip");
        String signed =
                query.text("tl_x") + query.text("tl_y") + query.text("br_x") + query.text("br_y") + query.text("zoom");
        PacketId.check(query.text("packetid"), signed.getBytes(StandardCharsets.US_ASCII), query.uuid());
    }

    private static JamsProto.Point point(Point place) {
        return JamsProto.Point.newBuilder().setX(place.worldX()).setY(place.worldY()).build();
    }
}
