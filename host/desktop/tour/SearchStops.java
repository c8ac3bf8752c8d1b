package desktop.tour;

import desktop.Demo;
import desktop.features.SearchFeature;
import java.awt.geom.Point2D;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import phone.Phone;
import phone.Radio;
import service.search.Cards;
import service.search.ReviewEndpoint;
import service.town.Point;
import service.town.Shop;
import service.town.Town;
import vorlat.vorlatmaps.search.protocol.Card;
import vorlat.vorlatmaps.search.protocol.Organization;
import vorlat.vorlatmaps.search.protocol.Review;
import vorlat.vorlatmaps.search.protocol.ReviewController;
import vorlat.vorlatmaps.search.protocol.ReviewController.Outcome;

/** The cafes in the middle of the town and the address of one, a search without a network, and a review's life. */
record SearchStops(Demo demo, SearchFeature feature) implements FeatureStops {
    private static final int REVIEWS_A_PAGE = 10;

    /** The window's. */
    private static final String USER = "visitor";

    @Override
    public List<Stop> stops() {
        return List.of(Stop.withPicture("search", this::findCafes, feature::toggleCafes),
                Stop.withoutPicture("no network", this::searchWithoutNetwork),
                Stop.withoutPicture("reviews", this::writeReview));
    }

    private void findCafes() {
        demo.jumpTo(Point.CENTRE, Demo.TOWN_ZOOM);
        feature.toggleCafes();
        Phone.await("the cafes", feature::showsCafes);
        Phone.settle();
        Demo.check(feature.cafes().stream().allMatch(this::isInView), "every cafe's pin in the view");
        Organization chosen = feature.chosen().orElseThrow();
        demo.jumpTo(Demo.placeOf(chosen.card().position()), SearchFeature.RESULT_ZOOM);
        feature.lookUpMiddle();
        Phone.await("its address", () -> feature.address().isPresent());
        Card address = feature.address().orElseThrow();
        Demo.check(address.title().equals(chosen.address()), "the cafe's address at its position");
        tapAnotherCafe();
    }

    /** A tapped pin chooses its cafe, whose reviews are then read, whichever cafe is nearest. */
    private void tapAnotherCafe() {
        List<Organization> cafes = feature.cafes();
        Organization other = cafes.stream()
                                     .filter(place -> place != cafes.get(0))
                                     .filter(this::isInView)
                                     .findFirst()
                                     .orElseThrow(() -> new AssertionError("expected a second cafe on the screen"));
        Point2D.Float pin = demo.map.toScreen(other.card().position());
        demo.fingers.tap(pin.x, pin.y);
        Phone.settle();
        Demo.check(feature.chosen().orElse(null) == other, "the tapped pin to choose " + other.name());
        int before = demo.service.requests(ReviewEndpoint.LIST).size();
        feature.readReviews();
        Phone.await("the reviews", () -> demo.service.requests(ReviewEndpoint.LIST).size() > before);
        String asked = demo.service.requests(ReviewEndpoint.LIST).get(before).query().text("oid");
        Demo.check(asked.equals(other.id()), "the reviews of " + other.name());
    }

    private boolean isInView(Organization place) {
        return Picture.isInView(demo, demo.map.toScreen(place.card().position()));
    }

    /** The user hears at once, and not half a minute later, that there is nothing to find without a network. */
    private void searchWithoutNetwork() {
        Radio.connect(Radio.Network.NONE);
        try {
            feature.toggleCafes();
            Demo.check(feature.searchFailed() && !feature.showsCafes(), "the search to fail at once");
        } finally {
            Radio.connect(Radio.Network.WIFI);
        }
    }

    /** A review is written, read back in its list, voted on and deleted, by the window's user. */
    private void writeReview() {
        Shop shop = Town.get().shops().get(0);
        Review review = new Review(Cards.oidOf(shop));
        review.rating = 5;
        review.description = "Tea & scones, and a view of the street.";
        try (ReviewController reviews = new ReviewController(ReviewEndpoint.tokenOf(USER))) {
            Demo.check(await(reviews.send(review)).outcome() == Outcome.HANDLED, "the review to be accepted");

            List<Review> page = await(reviews.list(review.oid, 1, REVIEWS_A_PAGE)).reviews();
            Demo.check(review.description.equals(page.get(0).description), "the review at the top of the list");
            Demo.check(await(reviews.vote(page.get(1), ReviewController.Vote.FOR)).outcome() == Outcome.HANDLED,
                    "a vote to be counted");
            Demo.check(await(reviews.delete(page.get(0))).outcome() == Outcome.HANDLED, "the review to be deleted");
            demo.say(page.size() + " reviews of " + shop.name() + ", one of them written and deleted");
        }
    }

    private static <T> T await(CompletableFuture<T> call) {
        Phone.await("the service's answer", call::isDone);
        return call.join();
    }
}
