package service.statistics;

import java.nio.charset.StandardCharsets;
import java.util.ArrayDeque;
import java.util.Deque;
import java.util.List;
import org.w3c.dom.Element;
import service.BadRequest;
import service.Endpoint;
import service.Multipart;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;

/** Takes in multipart POSTs that carry one XML document, and keeps the latest of those that it accepted. */
public abstract class UploadEndpoint implements Endpoint {
    /** @param text the document, unpacked */
    public record Upload(Parameters query, Multipart form, String text, Element root) {}

    /** Day, month and year, then the time of day. */
    static final String TIME = "\\d{8}:\\d{6}";
    static final String SIX_DECIMALS = "-?\\d+\\.\\d{6}";
    static final String INTEGER = "-?\\d+";
    private static final int UPLOADS_KEPT = 100;

    private final String rootName;
    private final Deque<Upload> uploads = new ArrayDeque<>();

    UploadEndpoint(String rootName) {
        this.rootName = rootName;
    }

    /** Oldest first. */
    public final synchronized List<Upload> uploads() {
        return List.copyOf(uploads);
    }

    @Override
    public final synchronized Response handle(Request request) {
        Parameters query = request.expectPost();
        Multipart form = request.multipart();
        byte[] document = unpack(query, form);
        Element root = Xml.parse(document, rootName);
        check(root, query.uuid());

        if (uploads.size() == UPLOADS_KEPT)
            uploads.remove();
        uploads.add(new Upload(query, form, new String(document, StandardCharsets.UTF_8), root));
        return Response.status(200);
    }

    /** Checks the parameters and fields, and takes the document out of them. */
    abstract byte[] unpack(Parameters query, Multipart form);

    abstract void check(Element root, String uuid);

    static void expectAttribute(Element element, String name, String regex) {
        BadRequest.unless(element.hasAttribute(name) && element.getAttribute(name).matches(regex),
                name + " of " + element.getTagName() + " does not match " + regex);
    }

    static void expectPosition(Element element) {
        expectAttribute(element, "lat", SIX_DECIMALS);
        expectAttribute(element, "lon", SIX_DECIMALS);
    }

    static void expectSender(Element root, String uuid) {
        BadRequest.unless(root.getAttribute("uuid").equals(uuid), "the document is another client's");
    }

    static List<Element> atLeastOne(Element parent, String name) {
        List<Element> found = Xml.children(parent, name);
        BadRequest.unless(!found.isEmpty(), parent.getTagName() + " has no " + name);
        return found;
    }

    static Element exactlyOne(Element parent, String name) {
        List<Element> found = atLeastOne(parent, name);
        BadRequest.unless(found.size() == 1, name + " is repeated");
        return found.get(0);
    }

    static void expectText(Element parent, String name, String regex) {
        BadRequest.unless(exactlyOne(parent, name).getTextContent().matches(regex), name + " does not match " + regex);
    }
}
