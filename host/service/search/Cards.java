package service.search;

import java.util.List;
import java.util.Locale;
import service.Xml;
import service.town.House;
import service.town.Point;
import service.town.Shop;
import service.town.Street;
import service.town.Town;

/** The town's streets, houses and shops as the objects of a search reply. */
public final class Cards {
    static final int HOUSE_ZOOM = 17;
    static final int STREET_ZOOM = 15;

    private static final int FIRST_OID = 1000;
    private static final int ADVERTISER_EVERY = 5;
    private static final String SOURCE_ID = "chamber";

    private Cards() {}

    /** The id under which searches and reviews know a shop. */
    public static String oidOf(Shop shop) {
        return Integer.toString(FIRST_OID + shop.id());
    }

    static String latLon(Point place) {
        return String.format(Locale.ROOT, "%.6f,%.6f", place.lat(), place.lon());
    }

    static Point middleOf(Street street) {
        return street.path().pointAt(street.path().length() / 2);
    }

    /** A page of a list of which {@code found} objects exist and {@code left} follow. */
    static Xml list(String name, List<Xml> objects, int found, int left) {
        return Xml.of(name).attr("found", found).attr("left", left).add(objects);
    }

    static Xml attribution() {
        Xml author = Xml.of("author").add("name", Town.NAME + " Chamber of Trade").add("uri", "https://trade.example/");
        return Xml.of("attribution", Xml.of("source", author).attr("id", SOURCE_ID));
    }

    static Xml of(House house) {
        return address("house", house.address(), house.centre(), HOUSE_ZOOM);
    }

    static Xml of(Street street, boolean withHouses) {
        Xml card = address("street", street.name(), middleOf(street), STREET_ZOOM).attr("housesRequest", street.name());
        if (withHouses) {
            Xml houses = card.child("houses").attr("zoomid", HOUSE_ZOOM);
            for (House house : Town.get().housesOf(street))
                houses.child("house").attr("ll", latLon(house.centre())).text(house.number());
        }
        return card;
    }

    /** A shop's card; without a rating when {@code rating} is null. */
    static Xml of(Shop shop, boolean withAdvertisement, Xml rating) {
        String site = "https://" + shop.name().toLowerCase(Locale.ROOT).replace(' ', '-') + ".example/";
        Xml card = Xml.of("object").attr("id", oidOf(shop)).attr("ll", latLon(shop.position()));
        card.attr("zoomid", HOUSE_ZOOM).add("name", shop.name());
        card.child("address").attr("postalCode", "AW" + (1 + shop.house().street().id())).text(shop.house().address());
        card.child("urls").add("url", site);
        card.child("categories").add("category", shop.category().title());
        card.child("phones").child("phone").attr("type", "phone").attr("info", "").text("555 " + oidOf(shop));
        if (rating != null)
            card.add(rating);
        card.child("links").child("link").attr("aref", "#" + SOURCE_ID).attr("kind", "provider").attr("href", site);
        if (withAdvertisement && shop.id() % ADVERTISER_EVERY == 0)
            card.child("advert").add("title", shop.name()).add("text", "A tenth off on Mondays").add("url", site);
        return card.add(hoursOf(shop)).add(featuresOf(shop));
    }

    private static Xml address(String kind, String title, Point place, int zoom) {
        return Xml.of("object")
                .attr("ll", latLon(place))
                .attr("kind", kind)
                .attr("title", title)
                .attr("subtitle", Town.NAME + ", " + Town.COUNTRY)
                .attr("zoomid", zoom);
    }

    private static Xml hoursOf(Shop shop) {
        if (shop.category() == Shop.Category.HOTEL) {
            return Xml.of("hours", Xml.of("status", Xml.of("open")), Xml.of("text").text("Always open"),
                    Xml.of("availability", Xml.of("everyday"), Xml.of("twentyFourHours")));
        }
        Xml day = Xml.of("interval").attr("from", "09:00:00").attr("to", "18:30:00");
        return Xml.of("hours", Xml.of("status", Xml.of("open").attr("to", "18:30:00")),
                Xml.of("text").text("Mon-Sat 9:00-18:30"),
                Xml.of("availability", Xml.of("weekdays"), Xml.of("saturday"), day),
                Xml.of("availability", Xml.of("sunday"), Xml.of("unavailable")));
    }

    private static Xml featuresOf(Shop shop) {
        Xml payment = feature("enum", "payment", "Payment");
        payment.child("value").attr("id", "cash").text("Cash");
        payment.child("value").attr("id", "card").text("Card");
        return Xml.of("features", payment, feature("text", "founded", "Founded").add("value", 1900 + shop.id() % 100),
                feature("bool", "wifi", "Wifi").attr("preview", 1).add("value", shop.id() % 2));
    }

    private static Xml feature(String type, String id, String name) {
        return Xml.of("feature").attr("type", type).attr("id", id).add("name", name);
    }
}
