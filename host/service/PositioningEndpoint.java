package service;

import service.town.Point;

/** Places a phone in the town by what it hears: closely by wifi, roughly by its cell, and not at all by nothing. */
public final class PositioningEndpoint implements Endpoint {
    public static final String PATH = "cellid/cellid_location/";
    public static final int WIFI_ACCURACY_METRES = 80;
    public static final int CELL_ACCURACY_METRES = 600;

    private static final int NOT_FOUND = 6;
    private static final long MAX_UNSIGNED = 0xFFFF_FFFFL;
    private static final String ACCESS_POINT = "[^:,]*:-?\\d+";

    @Override
    public Response handle(Request request) {
        Parameters query = request.expectGet();
        query.uuid();
        boolean hasCell = query.has("cellid");
        if (hasCell)
            checkCell(query);
        if (query.has("signalstrength"))
            query.integer("signalstrength");

        Point found = Point.CENTRE;
        Xml coordinates = Xml.of("coordinates").attr("latitude", found.lat()).attr("longitude", found.lon());
        if (query.has("wifinetworks")) {
            query.matching("wifinetworks", ACCESS_POINT + "(," + ACCESS_POINT + ")*+");
            coordinates.attr("accuracy", WIFI_ACCURACY_METRES);
        } else if (hasCell) {
            Point corner = found.plus(new Point(CELL_ACCURACY_METRES, CELL_ACCURACY_METRES));
            coordinates.attr("nlatitude", corner.lat()).attr("nlongitude", corner.lon());
        } else {
            return Response.xml(Xml.of("error").attr("code", NOT_FOUND));
        }
        return Response.xml(Xml.of("location", coordinates));
    }

    private static void checkCell(Parameters query) {
        for (String name : new String[] {"cellid", "lac"}) {
            long value = query.integer(name);
            BadRequest.unless(0 <= value && value <= MAX_UNSIGNED, name + " is not an unsigned number");
        }
        query.text("operatorid");
        query.text("countrycode");
    }
}
