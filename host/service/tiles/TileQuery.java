package service.tiles;

import org.w3c.dom.Element;
import service.BadRequest;
import service.MapLayer;
import service.Parameters;
import service.town.Tile;

/**
 * One tile of a request.
 *
 * @param scale 100, or 200 for high density
 * @param checksum that of the client's outdated copy, in hexadecimal; "" when it has none
 */
public record TileQuery(Tile tile, MapLayer layer, int version, int scale, String language, String checksum) {
    static TileQuery parse(Element element, int scale, String language) {
        String checksum = element.getAttribute("checksum");
        BadRequest.unless(!element.hasAttribute("checksum") || checksum.matches("[0-9a-f]{32}"), "malformed checksum");
        BadRequest.unless(integer(element, "size") == 1, "size must be 1");
        Tile tile = new Tile(integer(element, "x"), integer(element, "y"), integer(element, "zoom"));
        return new TileQuery(tile, MapLayer.named(element.getAttribute("layer")), integer(element, "ver"), scale,
                language, checksum);
    }

    private static int integer(Element element, String attribute) {
        return (int) Parameters.toInteger(attribute, element.getAttribute(attribute));
    }
}
