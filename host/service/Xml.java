package service;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.math.BigDecimal;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.xml.sax.SAXException;
import org.xml.sax.helpers.DefaultHandler;

/**
 * An element being written, as in {@code Xml.of("stop").attr("id", 7).add("name", "Mill Lane")}; and the two helpers
 * that reading an upload takes.
 */
public final class Xml {
    private final String name;
    private final StringBuilder attributes = new StringBuilder();
    private final List<Object> content = new ArrayList<>();

    private Xml(String name) {
        this.name = name;
    }

    public static Xml of(String name, Xml... children) {
        return new Xml(name).add(List.of(children));
    }

    public Xml attr(String attribute, Object value) {
        attributes.append(' ').append(attribute).append("=\"").append(escape(value)).append('"');
        return this;
    }

    public Xml text(Object value) {
        return raw(escape(value));
    }

    /** Markup that is written as it stands. */
    public Xml raw(String markup) {
        content.add(markup);
        return this;
    }

    public Xml add(Xml child) {
        content.add(child);
        return this;
    }

    public Xml add(List<Xml> children) {
        content.addAll(children);
        return this;
    }

    /** Adds a child that holds only text. */
    public Xml add(String child, Object text) {
        return add(of(child).text(text));
    }

    /** Adds an empty child, and returns the child. */
    public Xml child(String child) {
        Xml element = of(child);
        add(element);
        return element;
    }

    public String document() {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + this;
    }

    public byte[] bytes() {
        return document().getBytes(StandardCharsets.UTF_8);
    }

    @Override
    public String toString() {
        StringBuilder out = new StringBuilder("<").append(name).append(attributes);
        if (content.isEmpty())
            return out.append("/>").toString();
        out.append('>');
        content.forEach(out::append);
        return out.append("</").append(name).append('>').toString();
    }

    /** @throws BadRequest unless the bytes are a well-formed document with the given root */
    public static Element parse(byte[] document, String rootName) {
        try {
            DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
            factory.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
            DocumentBuilder builder = factory.newDocumentBuilder();
            builder.setErrorHandler(new DefaultHandler());
            Element root = builder.parse(new ByteArrayInputStream(document)).getDocumentElement();
            BadRequest.unless(root.getTagName().equals(rootName), "the root element must be " + rootName);
            return root;
        } catch (IOException | ParserConfigurationException | SAXException malformed) {
            throw new BadRequest("malformed XML: " + malformed.getMessage());
        }
    }

    public static List<Element> children(Element parent, String name) {
        List<Element> found = new ArrayList<>();
        for (Node node = parent.getFirstChild(); node != null; node = node.getNextSibling()) {
            if (node instanceof Element element && element.getTagName().equals(name))
                found.add(element);
        }
        return found;
    }

    private static String escape(Object value) {
        String text = value instanceof Double number ? BigDecimal.valueOf(number).toPlainString() : value.toString();
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    }
}
