package service;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.Base64;
import java.util.List;
import service.town.Street;
import service.town.Town;

/** Checks an upload of speech, and whatever was said hears a street of the town. */
public final class SpeechGateway implements Endpoint {
    public static final String PATH = "voice/asrgw";
    public static final String STREAMED_PATH = "voice/asrgw_chunked";
    public static final String RESULTS_HEADER = "X-Asrgw-Recognition-Results";

    private static final List<String> PARAMETER_FIELDS = List.of("uuid", "lang", "topic", "myll", "centerll");
    private static final String POSITION = "-?\\d+\\.\\d{6},-?\\d+\\.\\d{6}";
    private static final String SPEEX = "audio/x-speex";
    private static final String PCM = "audio/x-pcm;bit=16;rate=\\d+";

    private static final int OGG_MAGIC = 0x5367674F;
    private static final int OGG_SEQUENCE_OFFSET = 18;
    private static final int OGG_HEADER_BYTES = 27;

    /** The best hypothesis of every answer; it is confident enough to be accepted. */
    public static Street heardStreet() {
        return Town.get().streets().get(0);
    }

    /** A reply that carries any document as its results. */
    public static Response replyWith(String document) {
        return Response.status(200).withHeader(
                RESULTS_HEADER, Base64.getEncoder().encodeToString(document.getBytes(StandardCharsets.UTF_8)));
    }

    @Override
    public Response handle(Request request) {
        Parameters query = request.expectPost();
        Multipart form = request.multipart();
        checkParameters(query, form);
        if (request.path().equals(STREAMED_PATH)) {
            query.oneOf("action", "verbose");
            query.oneOf("Content-Type", form.text("Content-Type"));
        }
        if (form.has("transcripts"))
            Xml.parse(form.bytes("transcripts"), "Transcripts");
        if (!form.has("audio"))
            return replyWith(Xml.of("recognitionResults").attr("success", 0).document());

        checkAudio(form.field("audio"), form.text("Content-Type"));
        Xml results = Xml.of("recognitionResults").attr("success", 1);
        results.child("variant").attr("confidence", 0.95).text(heardStreet().name());
        results.child("variant").attr("confidence", 0.4).text(Town.NAME);
        return replyWith(results.document());
    }

    private static void checkParameters(Parameters query, Multipart form) {
        List<String> first = form.fields().stream().map(Multipart.Field::name).limit(PARAMETER_FIELDS.size()).toList();
        BadRequest.unless(first.equals(PARAMETER_FIELDS), "the form begins with " + first);
        BadRequest.unless(form.text("uuid").equals(query.uuid()), "the form has another uuid");
        BadRequest.unless(
                form.text("myll").matches(POSITION) && form.text("centerll").matches(POSITION), "bad position");
    }

    private static void checkAudio(Multipart.Field audio, String type) {
        BadRequest.unless(audio.contentType().equals(type), "the audio has two types");
        if (type.equals(SPEEX))
            checkOggPages(ByteBuffer.wrap(audio.value()));
        else
            BadRequest.unless(type.matches(PCM) && audio.value().length % 2 == 0, "not whole samples of " + type);
    }

    private static void checkOggPages(ByteBuffer stream) {
        for (int sequence = 0; stream.hasRemaining(); sequence++) {
            ByteBuffer page = stream.slice().order(ByteOrder.LITTLE_ENDIAN);
            BadRequest.unless(page.limit() >= OGG_HEADER_BYTES && page.getInt(0) == OGG_MAGIC
                                      && page.getInt(OGG_SEQUENCE_OFFSET) == sequence,
                    "Ogg page " + sequence + " is missing");
            int tableEnd = OGG_HEADER_BYTES + Byte.toUnsignedInt(page.get(OGG_HEADER_BYTES - 1));
            int length = tableEnd;
            for (int i = OGG_HEADER_BYTES; i < Math.min(tableEnd, page.limit()); i++)
                length += Byte.toUnsignedInt(page.get(i));
            BadRequest.unless(length <= page.limit(), "Ogg page " + sequence + " is cut");
            stream.position(stream.position() + length);
        }
    }
}
