package desktop.features;

import desktop.Demo;
import desktop.Feature;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Optional;
import java.util.function.Consumer;
import service.search.ReviewEndpoint;
import service.town.Point;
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

/**
 * Finds the town's cafes, tells what is in the middle of the map, shows the card of a cafe whose pin is tapped, and
 * reads and writes the reviews of that cafe (of the nearest one until a pin is tapped). A cafe's pin may also be
 * tapped on another layer, as the town guide's, which knows the cafe only by its name and place: a review button then
 * finds its card first.
 */
public final class SearchFeature implements Feature, GeoSearcher.Listener, ReverseGeoCoder.Listener {
    /** The zoom of the map that a search stands for. */
    public static final int RESULT_ZOOM = 16;

    private static final double WINDOW_DEGREES = 0.01;
    private static final int REVIEWS_A_PAGE = 10;
    private static final int REVIEWS_TOLD = 2;
    /** As the user is offered them, the first ready to be taken. */
    private static final List<String> STARS = List.of("5", "4", "3", "2", "1");
    private static final String OWN_STARS = "4";
    /** The words offered with each number of stars, which the user may keep or change. */
    private static final Map<String, String> WORDS_FOR_STARS =
            Map.of("5", "The best coffee in town, and a warm welcome.", "4", "Good coffee, and a seat by the window.",
                    "3", "Fair coffee, but the seats are hard.", "2", "Weak coffee, and a long wait.", "1",
                    "Cold tea, and a long wait.");

    private final Demo demo;
    private final GeoSearcher searcher = new GeoSearcher(this);
    /** Asks again for a card whose rating a review has changed; apart, so that the cafes found stay as they are. */
    private final GeoSearcher cards = new GeoSearcher(new GeoSearcher.Listener() {
        @Override
        public void onResult(SearchResult result) {
            result.organizations().forEach(SearchFeature.this::refresh);
        }

        @Override
        public void onError() {
            demo.say("the cafe's card did not load");
        }
    });
    /** Finds the card of a cafe that another layer's pin named. */
    private final GeoSearcher named = new GeoSearcher(new GeoSearcher.Listener() {
        @Override
        public void onResult(SearchResult result) {
            onCardOfNamed(result.organizations());
        }

        @Override
        public void onError() {
            onCardOfNamed(List.of());
        }
    });
    private final ReverseGeoCoder geoCoder = new ReverseGeoCoder(this);
    private final ReviewController reviews = new ReviewController(ReviewEndpoint.tokenOf("visitor"));
    private SearchPins pins;
    private List<Organization> found = new ArrayList<>();
    private Organization chosen;
    /** The cafe chosen is one of those found, rather than one tapped on another layer. */
    private boolean chosenAmongPins;
    /** A cafe tapped on another layer, whose card has not come yet. It is chosen over {@link #chosen}. */
    private Named tapped;
    /** The name of the cafe whose card is being looked up. */
    private String lookingUp;
    /** What the review button pressed last does with the card of the cafe tapped, once it comes. */
    private Consumer<Organization> onceFound;
    private Card address;
    private boolean failed;

    private record Named(String name, Point at) {}

    SearchFeature(Demo demo) {
        this.demo = demo;
        demo.beforeClose(() -> {
            searcher.close();
            cards.close();
            named.close();
            geoCoder.close();
        });
    }

    @Override
    public List<Button> buttons() {
        return List.of(new Button("Cafes",
                               "Finds the cafes around the middle of the map; pressed again, takes their pins away",
                               this::toggleCafes),
                new Button("What is here?", "Tells the address in the middle of the map", this::lookUpMiddle),
                Button.anywhere(
                        "Reviews", "Reads the reviews of the cafe whose pin was tapped last", this::readReviews),
                Button.anywhere("Write a review", "Gives the cafe whose pin was tapped last your review of it",
                        this::writeOwnReview));
    }

    @Override
    public void putAway() {
        if (pins != null)
            toggleCafes();
    }

    /** Whether the cafes' pins are on the map. */
    public boolean showsCafes() {
        return pins != null;
    }

    /** Those whose pins are on the map, the nearest first. */
    public List<Organization> cafes() {
        return Collections.unmodifiableList(found);
    }

    /**
     * The cafe whose pin was tapped last, or else the nearest; empty while the card of a cafe tapped on another layer
     * has not come.
     */
    public Optional<Organization> chosen() {
        return tapped != null ? Optional.empty() : Optional.ofNullable(chosen);
    }

    /** The address found last in the middle of the map. */
    public Optional<Card> address() {
        return Optional.ofNullable(address);
    }

    /** Whether the last search for cafes failed. */
    public boolean searchFailed() {
        return failed;
    }

    @Override
    public void onResult(SearchResult result) {
        // Mutable, so that a card asked for again takes the place of the old one, also under the pins.
        found = new ArrayList<>(result.organizations());
        if (found.isEmpty()) {
            demo.say("no cafes here");
            return;
        }
        // A cafe tapped on another layer before stays chosen.
        if (chosen == null && tapped == null) {
            chosen = found.get(0);
            chosenAmongPins = true;
        }
        pins = new SearchPins(demo, found, this::choose);
        demo.showAll(found.stream().map(place -> place.card().position()).toList());
        demo.say(result.organizationsFound() + " cafes, the nearest is " + found.get(0).name()
                 + "; tap a pin for its card");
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
        failed = true;
        demo.say("the search failed");
    }

    private void choose(Organization place) {
        tapped = null;
        onceFound = null;
        chosen = place;
        chosenAmongPins = true;
        demo.say(cardOf(place));
    }

    /** A cafe's pin tapped on another layer, which names the cafe and its place: the reviews act on it from now on. */
    public void chooseNamed(String name, Point at) {
        tapped = new Named(name, at);
        onceFound = null;
    }

    /** The card of the cafe tapped, if it is not being looked up already. */
    private void lookUpTapped() {
        if (tapped.name.equals(lookingUp))
            return;
        lookingUp = tapped.name;
        named.search(tapped.name, SearchContext.around(tapped.at.lat(), tapped.at.lon(), WINDOW_DEGREES, RESULT_ZOOM),
                GeoSearcher.MODE_QUERY);
    }

    /** Of a cafe tapped before the one now tapped, a card is of no use. */
    private void onCardOfNamed(List<Organization> places) {
        String asked = lookingUp;
        lookingUp = null;
        if (tapped == null || !tapped.name.equals(asked))
            return;
        Optional<Organization> card = places.stream().filter(place -> place.name().equals(asked)).findFirst();
        Consumer<Organization> action = onceFound;
        onceFound = null;
        if (card.isEmpty()) {
            demo.say("the card of " + asked + " did not load");
            return;
        }
        tapped = null;
        chosen = card.get();
        chosenAmongPins = false;
        if (action != null)
            action.accept(chosen);
    }

    private static String cardOf(Organization place) {
        String kinds = place.categories().isEmpty() ? "" : " (" + String.join(", ", place.categories()) + ")";
        return place.name() + kinds + ", " + place.address() + ", " + ratingOf(place);
    }

    private static String ratingOf(Organization place) {
        if (place.rating() == null)
            return "not rated yet";
        return String.format(Locale.ROOT, "rated %.1f of 5 by %d", place.rating().score(), place.rating().ratings());
    }

    public void toggleCafes() {
        if (pins != null) {
            pins.close();
            pins = null;
            // A cafe chosen on another layer stays chosen.
            if (chosenAmongPins)
                chosen = null;
            found = new ArrayList<>();
            demo.say("the cafes' pins are gone");
        } else if (Demo.isOffline()) {
            // The engine would fail it at once too; the window says why in its own words, and sends nothing.
            failed = true;
            demo.say("the search failed: there is no network");
        } else {
            Point middle = middle();
            failed = false;
            demo.say("searching for cafes");
            searcher.search("cafe", SearchContext.around(middle.lat(), middle.lon(), WINDOW_DEGREES, RESULT_ZOOM),
                    GeoSearcher.MODE_QUERY);
        }
    }

    public void lookUpMiddle() {
        if (Demo.isOffline()) {
            demo.say("no address: there is no network");
            return;
        }
        demo.say("looking up the address");
        geoCoder.searchAddress(middle().lat(), middle().lon());
    }

    /**
     * Does that with the cafe that a review button acts on, once the user is told what is done with it; with a cafe
     * tapped on another layer, once its card has come. Like a search, a review is not sent without a network, and the
     * window says so.
     */
    private void withChosen(String doing, Consumer<Organization> action) {
        if (chosen == null && tapped == null) {
            demo.say("find a cafe first");
            return;
        }
        if (Demo.isOffline()) {
            demo.say("no reviews: there is no network");
            return;
        }
        demo.say(doing + " " + (tapped != null ? tapped.name : chosen.name()));
        if (tapped == null) {
            action.accept(chosen);
            return;
        }
        onceFound = action;
        lookUpTapped();
    }

    public void readReviews() {
        withChosen("reading the reviews of", this::readReviewsOf);
    }

    private void readReviewsOf(Organization place) {
        reviews.list(place.id(), 1, REVIEWS_A_PAGE).thenAccept(answer -> {
            if (answer.outcome() == Outcome.ERROR) {
                demo.say("the reviews of " + place.name() + " did not load");
                return;
            }
            List<Review> told = answer.reviews().stream().limit(REVIEWS_TOLD).toList();
            String newest = told.size() < answer.totalItems() ? ", the newest " + told.size() + ":" : ":";
            demo.say(place.name() + ", " + ratingOf(place) + ": " + answer.totalItems() + " reviews" + newest);
            for (Review review : told)
                demo.say(review.author.name() + " (" + review.rating + " of 5): " + review.description);
        });
    }

    private void writeOwnReview() {
        if (demo.asker().remindOfOpenQuestion())
            return;
        withChosen("writing your review of", this::writeOwnReviewOf);
    }

    /** Writes the user's review, or changes the one that they wrote before, with the stars and words they choose. */
    private void writeOwnReviewOf(Organization place) {
        reviews.getOwn(place.id()).thenAccept(own -> {
            boolean replaces = !own.reviews().isEmpty();
            Review review = replaces ? own.reviews().get(0) : new Review(place.id());
            String stars = replaces ? Integer.toString(review.rating) : OWN_STARS;
            Runnable declined = () -> demo.say("your review of " + place.name() + " was not sent");
            demo.asker().choose("How many stars of 5 do you give " + place.name() + "?", STARS, stars, chosen -> {
                String earlier = replaces && chosen.equals(stars) ? review.description : null;
                demo.asker().write("Your words about " + place.name() + ":", wordsFor(chosen, earlier), written -> {
                    review.rating = Integer.parseInt(chosen);
                    review.description = written.strip();
                    send(place, review, replaces);
                }, declined);
            }, declined);
        });
    }

    /** The user's earlier words while the stars stay as they were, and otherwise those that go with the stars. */
    private static String wordsFor(String stars, String earlier) {
        return earlier != null ? earlier : WORDS_FOR_STARS.getOrDefault(stars, "");
    }

    private void send(Organization place, Review review, boolean replaces) {
        reviews.send(review).thenAccept(answer -> {
            if (answer.outcome() != Outcome.HANDLED) {
                demo.say("your review of " + place.name() + " was not taken: " + answer.outcome());
                return;
            }
            demo.say("your review of " + place.name() + " (" + review.rating + " of 5) is published"
                     + (replaces ? ", in the place of your earlier one" : ""));
            Point at = Demo.placeOf(place.card().position());
            cards.searchById(place.id(), SearchContext.around(at.lat(), at.lon(), WINDOW_DEGREES, RESULT_ZOOM));
        });
    }

    /** A card asked for again replaces the one that the search found, and the user hears its new rating. */
    private void refresh(Organization card) {
        found.replaceAll(place -> place.id().equals(card.id()) ? card : place);
        if (chosen != null && chosen.id().equals(card.id()))
            chosen = card;
        demo.say(card.name() + " is now " + ratingOf(card));
    }

    private static Point middle() {
        return Demo.placeOf(MapModel.position());
    }
}
