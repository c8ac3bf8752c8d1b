package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import phone.Phone;
import service.search.Cards;
import service.search.ReviewEndpoint;
import service.town.Point;
import service.town.Shop;
import service.town.Town;
import vorlat.vorlatmaps.search.protocol.Card;
import vorlat.vorlatmaps.search.protocol.GeoSearcher;
import vorlat.vorlatmaps.search.protocol.Organization;
import vorlat.vorlatmaps.search.protocol.ReverseGeoCoder;
import vorlat.vorlatmaps.search.protocol.Review;
import vorlat.vorlatmaps.search.protocol.ReviewController;
import vorlat.vorlatmaps.search.protocol.ReviewController.Outcome;
import vorlat.vorlatmaps.search.protocol.SearchContext;
import vorlat.vorlatmaps.search.protocol.SearchResult;
import vorlat.vorlatorvik.MapModel;

/** Finds the town's cafes, tells what is in the middle of the map, and reads and writes reviews. */
final class SearchFeature implements Feature, GeoSearcher.Listener, ReverseGeoCoder.Listener {
    private static final double WINDOW_DEGREES = 0.01;
    private static final int RESULT_ZOOM = 16;
    private static final int REVIEWS_A_PAGE = 10;

    private final Demo demo;
    private final GeoSearcher searcher = new GeoSearcher(this);
    private final ReverseGeoCoder geoCoder = new ReverseGeoCoder(this);
    private final ReviewController reviews = new ReviewController(ReviewEndpoint.tokenOf("visitor"));
    private SearchPins pins;
    private Organization nearest;
    private Card address;

    SearchFeature(Demo demo) {
        this.demo = demo;
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Cafes", this::toggleCafes), new Button("What is here?", this::lookUpMiddle),
                new Button("Reviews", this::readReviews));
    }

    @Override
    public void putAway() {
        if (pins != null)
            toggleCafes();
    }

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("search", this::findCafes, this::toggleCafes),
                Stop.withoutPicture("reviews", this::writeReview));
    }

    @Override
    public void onResult(SearchResult result) {
        nearest = result.organizations().get(0);
        pins = new SearchPins(demo, result.organizations().stream().map(Organization::card).toList());
        demo.map.setPositionAnimationTo(
                result.showPoint().position().x(), result.showPoint().position().y(), RESULT_ZOOM);
        demo.say(result.organizationsFound() + " cafes, the nearest is " + nearest.name());
    }

    @Override
    public void onAddress(Card found) {
        address = found;
        demo.say(found.title() + ", " + found.subtitle());
    }

    @Override
    public void onAddressNotFound() {
        demo.say("there is no address here");
    }

    @Override
    public void onError() {
        demo.say("the search failed");
    }

    private void toggleCafes() {
        if (pins != null) {
            pins.close();
            pins = null;
        } else {
            Point middle = middle();
            searcher.search("cafe", SearchContext.around(middle.lat(), middle.lon(), WINDOW_DEGREES, RESULT_ZOOM),
                    GeoSearcher.MODE_QUERY);
        }
    }

    private void lookUpMiddle() {
        geoCoder.searchAddress(middle().lat(), middle().lon());
    }

    private void readReviews() {
        if (nearest == null) {
            demo.say("find a cafe first");
            return;
        }
        reviews.list(nearest.id(), 1, REVIEWS_A_PAGE).thenAccept(answer -> {
            for (Review review : answer.reviews().stream().limit(1).toList())
                demo.say(review.author.name() + " on " + nearest.name() + ": " + review.description);
        });
    }

    private void findCafes() {
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        toggleCafes();
        Phone.await("the cafes", () -> pins != null);
        Phone.settle();
        Demo.check(middle().distanceTo(Demo.placeOf(nearest.card().position())) < 1, "the map on the first result");
        lookUpMiddle();
        Phone.await("its address", () -> address != null);
        Demo.check(address.title().equals(nearest.address()), "the cafe's address at its position");
    }

    private void writeReview() {
        Shop shop = Town.get().shops().get(0);
        Review review = new Review(Cards.oidOf(shop));
        review.rating = 5;
        review.description = "Tea & scones, and a view of the street.";
        Demo.check(await(reviews.send(review)).outcome() == Outcome.HANDLED, "the review to be accepted");

        List<Review> page = await(reviews.list(review.oid, 1, REVIEWS_A_PAGE)).reviews();
        Demo.check(review.description.equals(page.get(0).description), "the review at the top of the list");
        Demo.check(await(reviews.vote(page.get(1), ReviewController.Vote.FOR)).outcome() == Outcome.HANDLED,
                "a vote to be counted");
        Demo.check(await(reviews.delete(page.get(0))).outcome() == Outcome.HANDLED, "the review to be deleted");
        demo.say(page.size() + " reviews of " + shop.name() + ", one of them written and deleted");
    }

    private static Point middle() {
        return Demo.placeOf(MapModel.position());
    }

    private static <T> T await(CompletableFuture<T> call) {
        Phone.await("the service's answer", call::isDone);
        return call.join();
    }
}
