package service.search;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Supplier;
import service.BadRequest;
import service.Endpoint;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;
import service.town.House;
import service.town.Point;
import service.town.Shop;
import service.town.Town;

/** Searches the town, describes one shop, and tells what is at a point. */
public final class SearchEndpoint implements Endpoint {
    public static final String SEARCH = "search/searchnearby";
    public static final String OBJECT_INFO = "search/searchobjectinfo";
    public static final String GEOCODE = "search/geocode";
    public static final List<String> PATHS = List.of(SEARCH, OBJECT_INFO, GEOCODE);

    private static final int MOST_RESULTS = 1000;

    /** Something that was found; its card is made only if it falls on the page. */
    private record Hit(Point place, int zoom, Supplier<Xml> card) {}

    private final ReviewEndpoint reviews;

    /** The cards of shops rate them by the reviews that {@code reviews} keeps. */
    public SearchEndpoint(ReviewEndpoint reviews) {
        this.reviews = reviews;
    }

    @Override
    public Response handle(Request request) {
        Parameters query = request.expectGet();
        query.uuid();
        query.lang();
        query.oneOf("ver", "5");
        query.oneOf("layer", "map", "sat,skl", "pmap", "");

        Xml result = request.path().equals(SEARCH)        ? search(query)
                     : request.path().equals(OBJECT_INFO) ? describe(query)
                                                          : geocode(query);
        return query.flag("gzip") ? Response.xml(result).gzipped() : Response.xml(result);
    }

    private Xml search(Parameters query) {
        query.oneOf("sort", "uniform");
        query.oneOf("utf", "1");
        query.integer("zoom");
        BadRequest.unless(query.has("ll") != query.has("tl_lat"), "either a point or a rectangle is needed");
        Point centre = query.has("ll") ? pointOf(query) : middleOfRectangle(query);
        Directory directory = new Directory(query.text("what", ""), centre);

        List<Hit> addresses = findAddresses(directory, query.flag("gethouses"));
        List<Shop> shops = query.flag("org") ? directory.shops() : List.of();
        List<Hit> organizations = shops.stream().map(shop -> hit(shop, query.flag("advert"))).toList();

        Xml meta = meta(addresses.isEmpty() ? organizations : addresses, centre, query.has("showpoint"));
        meta.add("defaultview", addresses.isEmpty() ? "organizations" : "addresses");
        Xml result =
                Xml.of("result", Cards.attribution(), meta, page("addresses", addresses, query, "skip", "results"));
        if (query.flag("org")) {
            Xml list = page("organizations", organizations, query, "oskip", "oresults");
            Xml categories = list.child("categories");
            shops.stream().map(Shop::category).distinct().forEach(kind -> categories.add("category", kind.title()));
            result.add(list);
        }
        return result;
    }

    private Xml describe(Parameters query) {
        middleOfRectangle(query);
        List<Xml> cards = Directory.shopOf(query.nonEmpty("oid")).stream().map(shop -> cardOf(shop, true)).toList();
        return Xml.of("result", Cards.attribution(), Cards.list("organizations", cards, cards.size(), 0));
    }

    private static Xml geocode(Parameters query) {
        Point place = pointOf(query);
        if (!Town.get().contains(place))
            return Xml.of("result", Cards.list("addresses", List.of(), 0, 0));
        House house = Town.get().nearestHouse(place);
        return Xml.of(
                "result", Cards.list("addresses", List.of(Cards.of(house), Cards.of(house.street(), false)), 2, 0));
    }

    /** Streets come first. When their houses are asked for, those come within them. */
    private static List<Hit> findAddresses(Directory directory, boolean withHouses) {
        List<Hit> hits = new ArrayList<>();
        directory.streets().forEach(street
                -> hits.add(new Hit(Cards.middleOf(street), Cards.STREET_ZOOM, () -> Cards.of(street, withHouses))));
        if (!withHouses)
            directory.houses().forEach(house -> hits.add(hit(house)));
        return hits;
    }

    private static Hit hit(House house) {
        return new Hit(house.centre(), Cards.HOUSE_ZOOM, () -> Cards.of(house));
    }

    private Hit hit(Shop shop, boolean withAdvertisement) {
        return new Hit(shop.position(), Cards.HOUSE_ZOOM, () -> cardOf(shop, withAdvertisement));
    }

    private Xml cardOf(Shop shop, boolean withAdvertisement) {
        return Cards.of(shop, withAdvertisement, reviews.ratingOf(Cards.oidOf(shop)));
    }

    private static Xml meta(List<Hit> hits, Point centre, boolean withShowPoint) {
        Xml meta = Xml.of("meta").add("showlist", hits.size() > 1 ? 1 : 0);
        if (withShowPoint) {
            Hit best = hits.isEmpty() ? new Hit(centre, Cards.STREET_ZOOM, null) : hits.get(0);
            meta.child("showpoint")
                    .attr("center", Cards.latLon(best.place))
                    .attr("zoom", best.zoom)
                    .attr("focus", hits.isEmpty() ? 0 : 1);
        }
        return meta;
    }

    private static Xml page(String name, List<Hit> hits, Parameters query, String skipName, String countName) {
        int first = Math.min(query.integer(skipName, 0, Integer.MAX_VALUE), hits.size());
        int end = Math.min(first + query.integer(countName, 0, MOST_RESULTS), hits.size());
        List<Xml> cards = hits.subList(first, end).stream().map(hit -> hit.card.get()).toList();
        return Cards.list(name, cards, hits.size(), hits.size() - end);
    }

    private static Point pointOf(Parameters query) {
        double[] latLon = query.decimals("ll", 2);
        return Point.ofLatLon(latLon[0], latLon[1]);
    }

    private static Point middleOfRectangle(Parameters query) {
        return Point.ofLatLon(query.decimal("tl_lat"), query.decimal("tl_lon"))
                .lerp(Point.ofLatLon(query.decimal("br_lat"), query.decimal("br_lon")), 0.5);
    }
}
