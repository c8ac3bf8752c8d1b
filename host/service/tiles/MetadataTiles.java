package service.tiles;

import java.util.List;
import java.util.Locale;
import service.Gzip;
import service.Xml;
import service.town.Point;
import service.town.Tile;
import service.town.Town;
import service.town.TransitLine;

/** The payload of a metadata tile: what the service offers in its square, and the stops that stand there. */
public final class MetadataTiles {
    /** Not "vmap": the engine would fade the pictures out in favour of a vector map that nothing draws. */
    public static final List<String> USUAL_FEATURES =
            List.of("routing", "routing_public_transport", "routeguidance", "streetview");
    public static final String VOICE_SETTING = "vorlat";

    private MetadataTiles() {}

    public static byte[] of(Tile tile, List<String> features) {
        Xml root = Xml.of("vmaps:vmaps");
        Xml collection = root.child("vmaps:GeoObjectCollection");
        Xml metadata = collection.child("gml:metaDataProperty").child("vmaps:AnyMetaData");
        Xml granted = metadata.child("features");
        features.forEach(feature -> granted.add(feature, 1));
        metadata.child("feature_settings").child("voice").add("asr", VOICE_SETTING);

        Xml members = collection.child("gml:featureMembers");
        for (TransitLine line : Town.get().lines()) {
            line.stops()
                    .stream()
                    .filter(stop -> Tile.containing(stop.position(), tile.zoom()).equals(tile))
                    .forEach(stop -> members.add(describe(stop, line)));
        }
        return Gzip.pack(root.bytes());
    }

    private static Xml describe(TransitLine.Stop stop, TransitLine line) {
        Point place = stop.position();
        Xml object = Xml.of("vmaps:GeoObject").add("gml:name", stop.name());
        object.child("gml:Point").add("gml:pos", String.format(Locale.ROOT, "%.6f %.6f", place.lon(), place.lat()));
        Xml properties = object.child("gml:metaDataProperty");
        properties.child("vmaps:AnyMetaData").add("type", "station");
        properties.child("mt:StopMetaData")
                .add("mt:id", stop.id())
                .add("mt:type", "urban")
                .child("mt:Transport")
                .add("mt:type", line.kind().name().toLowerCase(Locale.ROOT))
                .add("mt:name", line.name());
        return object;
    }
}
