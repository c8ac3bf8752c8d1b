package service.tiles;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.List;
import java.util.function.ToIntFunction;
import service.BadRequest;
import service.Endpoint;
import service.MapLayer;
import service.Multipart;
import service.PacketId;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;

/** Serves up to four tiles a request: a directory with a status for each, then the blobs in the same order. */
public final class TileEndpoint implements Endpoint {
    public static final String PATH = "tiles/printer";

    private static final List<String> FIELDS =
            List.of("uuid", "lang", "packetid", "protocol_ver", "scalefactor", "gzip", "tiles");
    private static final int MAX_TILES = 4;
    private static final int DIRECTORY_HEAD_BYTES = 4;
    private static final int DIRECTORY_ENTRY_BYTES = 10;

    private record Answer(int status, byte[] blob) {
        Answer(int status) {
            this(status, new byte[0]);
        }
    }

    private final ToIntFunction<MapLayer> versions;
    private volatile TileContent content = new TownTiles();
    private volatile ToIntFunction<TileQuery> statuses = query -> 200;

    /** @param versions the current version of each layer, as the start-up reply announces it */
    public TileEndpoint(ToIntFunction<MapLayer> versions) {
        this.versions = versions;
    }

    /** The town by default; {@link CodedTiles} for a test that reads the screen. */
    public void setContent(TileContent content) {
        this.content = content;
    }

    /** Lets a test refuse single tiles: one whose status is not 200 gets that status and no blob. */
    public void setStatuses(ToIntFunction<TileQuery> statuses) {
        this.statuses = statuses;
    }

    /** The tiles that a request asks for, in order. Refuses a malformed request. */
    public static List<TileQuery> tilesOf(Request request) {
        Parameters query = request.expectPost();
        query.lang();
        query.oneOf("protocol_ver", "2");
        int scale = query.oneOf("scalefactor", "1.00", "2.00").equals("1.00") ? 100 : 200;

        Multipart form = request.multipart();
        BadRequest.unless(form.fields().stream().map(Multipart.Field::name).toList().equals(FIELDS),
                "the fields must be " + FIELDS);
        expectField(form, "uuid", query.uuid());
        expectField(form, "protocol_ver", "2");
        expectField(form, "scalefactor", Integer.toString(scale));
        expectField(form, "gzip", "1");
        PacketId.check(form.text("packetid"), form.bytes("tiles"), query.uuid());

        List<TileQuery> tiles = Xml.children(Xml.parse(form.gunzipped("tiles"), "tiles"), "tile")
                                        .stream()
                                        .map(element -> TileQuery.parse(element, scale, form.text("lang")))
                                        .toList();
        BadRequest.unless(!tiles.isEmpty() && tiles.size() <= MAX_TILES, "a request names 1 to 4 tiles");
        return tiles;
    }

    /** The blob that is served for a tile now. */
    public byte[] blobOf(TileQuery query) {
        return TileBlob.of(content.payload(query.tile(), query.layer(), query.scale()),
                versions.applyAsInt(query.layer()), query.scale());
    }

    @Override
    public Response handle(Request request) {
        List<Answer> answers = tilesOf(request).stream().map(this::answer).toList();
        int offset = DIRECTORY_HEAD_BYTES + DIRECTORY_ENTRY_BYTES * answers.size();
        ByteBuffer reply = ByteBuffer.allocate(offset + answers.stream().mapToInt(answer -> answer.blob.length).sum());
        reply.order(ByteOrder.LITTLE_ENDIAN).putShort((short) answers.size()).putShort((short) 0);
        for (Answer answer : answers) {
            reply.putShort((short) answer.status).putInt(answer.blob.length).putInt(offset);
            offset += answer.blob.length;
        }
        answers.forEach(answer -> reply.put(answer.blob));
        return Response.binary(reply.array());
    }

    private Answer answer(TileQuery query) {
        int status = query.tile().exists() ? statuses.applyAsInt(query) : 404;
        if (status != 200)
            return new Answer(status);
        byte[] blob = blobOf(query);
        return TileBlob.checksumOf(blob).equals(query.checksum()) ? new Answer(304) : new Answer(200, blob);
    }

    private static void expectField(Multipart form, String name, String value) {
        BadRequest.unless(form.text(name).equals(value), "the field " + name + " must be " + value);
    }
}
