package service.routing;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import service.Xml;
import service.markup.Markup;
import service.routing.Journey.Leg;
import service.town.TransitLine;

/** Journeys as the router's markup reply. */
public final class JourneyReply {
    public static final int UNDERGROUND_COLOUR = 0xD2342B;

    private JourneyReply() {}

    static Xml of(List<Journey> journeys) {
        return Markup.document(Markup.collection(journeys.stream().map(JourneyReply::route).toList()));
    }

    private static Xml route(Journey journey) {
        Xml description = Xml.of("mt:PathDescription")
                                  .add("mt:hash", Long.toHexString(Math.round(journey.seconds())))
                                  .add(cost(journey.seconds(), journey.walkedMetres(), journey.transfers()));
        Xml legs = Markup.collection(journey.legs().stream().map(JourneyReply::leg).toList());
        return Markup.collection(List.of(legs)).add(Markup.metaData(description));
    }

    private static Xml leg(Leg leg) {
        List<Xml> members = new ArrayList<>(List.of(Markup.line(leg.path().points())));
        for (TransitLine.Stop stop : leg.stops()) {
            Xml about = Xml.of("mt:StopMetaData").add("mt:id", stop.id()).add("mt:name", stop.name());
            members.add(Markup.point(stop.position()).add(Markup.metaData(about)));
        }
        Xml about = Xml.of("mt:SegmentMetaData", cost(leg.seconds(), leg.walkedMetres(), 0), means(leg))
                            .add("mt:humanDescription", inWords(leg));
        return Markup.collection(members).add(Markup.metaData(about));
    }

    private static Xml means(Leg leg) {
        if (leg.line() == null)
            return Xml.of(leg.kind() == Journey.Kind.WALK ? "mt:Walk" : "mt:Transfer");
        String kind = leg.line().kind().name().toLowerCase(Locale.ROOT);
        Xml transport =
                Xml.of("mt:Transport").add("mt:id", kind).add("mt:name", leg.line().name()).add("mt:type", kind);
        if (leg.line().kind() == TransitLine.Kind.UNDERGROUND)
            transport.child("mt:Style").add("mt:color", String.format("#%06X", UNDERGROUND_COLOUR));
        return transport;
    }

    private static String inWords(Leg leg) {
        if (leg.line() == null)
            return "Walk " + Math.round(leg.walkedMetres()) + " m";
        return "Take &laquo;" + leg.line().name() + "&raquo;<br/>to " + leg.stops().get(leg.stops().size() - 1).name();
    }

    private static Xml cost(double seconds, double walkedMetres, long transfers) {
        return Xml.of("mt:Cost")
                .add("mt:time", Math.round(seconds))
                .add("mt:walkingDist", Math.round(walkedMetres))
                .add("mt:transfers", transfers);
    }
}
