package scenarios.search;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.os.Handler;
import android.os.Looper;
import java.util.List;
import java.util.Map;
import java.util.Queue;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.function.Supplier;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Phone;
import scenarios.ServiceScenario;
import service.Fault;
import service.Parameters;
import service.Request;
import service.Response;
import service.Stall;
import service.search.Cards;
import service.search.ReviewEndpoint;
import service.search.SearchEndpoint;
import service.town.House;
import service.town.Point;
import service.town.Shop;
import service.town.Town;
import vorlat.core.CoreApplication;
import vorlat.core.Events;
import vorlat.vorlatmaps.search.protocol.Address;
import vorlat.vorlatmaps.search.protocol.Card;
import vorlat.vorlatmaps.search.protocol.GeoSearcher;
import vorlat.vorlatmaps.search.protocol.Hours;
import vorlat.vorlatmaps.search.protocol.Organization;
import vorlat.vorlatmaps.search.protocol.ReverseGeoCoder;
import vorlat.vorlatmaps.search.protocol.Review;
import vorlat.vorlatmaps.search.protocol.ReviewController;
import vorlat.vorlatmaps.search.protocol.SearchContext;
import vorlat.vorlatmaps.search.protocol.SearchResult;
import vorlat.vorlatorvik.OrvikSettings;
import vorlat.vorlatorvik.WorldPoint;

class SearchScenario extends ServiceScenario implements GeoSearcher.Listener, ReverseGeoCoder.Listener {
    private static final SearchContext TOWN = SearchContext.around(Point.CENTRE_LAT, Point.CENTRE_LON, 0.01, 15);

    /** What single-precision degrees lose. */
    private static final double TOLERANCE_M = 3;

    private final Queue<Object> answers = new ConcurrentLinkedQueue<>();
    private volatile Thread answeringThread;

    @BeforeEach
    void startEngine() {
        Phone.start();
        Events.post(Events.RESUME);
    }

    @Test
    void aShopComesWithItsWholeCard() {
        Shop shop = Town.get().shops().get(0);
        GeoSearcher searcher = new GeoSearcher(this);
        searcher.search(shop.name(), TOWN, GeoSearcher.MODE_QUERY);
        SearchResult result = next(SearchResult.class);
        assertEquals(SearchResult.View.ORGANIZATIONS, result.defaultView());
        assertNear(shop.position(), result.showPoint().position());

        Organization found = result.organizations().get(0);
        assertEquals(shop.name(), found.name());
        assertEquals(shop.house().address(), found.address());
        assertEquals(List.of(shop.category().title()), found.categories());
        assertEquals("555 " + Cards.oidOf(shop), found.phones().get(0).number());
        assertEquals("A tenth off on Mondays", found.advertisement().text());
        assertEquals(new Organization.Rating(3, 3, 4), found.rating(), "the first reviews rate it 5, 4 and 3");
        assertEquals(List.of(List.of(new Organization.Value("cash", "Cash"), new Organization.Value("card", "Card")),
                             new Organization.Value("", "1900"), false),
                found.features().stream().map(Organization.Feature::value).toList());
        assertEquals(new Hours.Time(18, 30, 0), found.hours().week().get(0).intervals().get(0).to());
        assertEquals(Town.NAME + " Chamber of Trade", found.sourceLinks().get(0).sourceName());

        searcher.searchById(found.id(), TOWN);
        assertEquals(List.of(found), next(SearchResult.class).organizations());
        assertEquals(GeoSearcher.MODE_OBJECT_BY_OID, searcher.mode());
        searcher.clear();
        assertEquals(GeoSearcher.MODE_NONE, searcher.mode());
    }

    /** The card counts the reviews that the list holds, the user's own among them, and rates by theirs. */
    @Test
    void aShopIsRatedByTheReviewsOfItsList() {
        Shop shop = Town.get().shops().get(1);
        ReviewController reviews = new ReviewController(ReviewEndpoint.tokenOf("ann"));
        Review own = new Review(Cards.oidOf(shop));
        own.rating = 2;
        assertEquals(ReviewController.Outcome.HANDLED, answerTo(reviews.send(own)).outcome());

        GeoSearcher searcher = new GeoSearcher(this);
        searcher.search(shop.name(), TOWN, GeoSearcher.MODE_QUERY);
        Organization found = next(SearchResult.class).organizations().get(0);
        assertEquals(new Organization.Rating(4, 4, 3.5F), found.rating(), "rated 5, 4, 3 and 2");
        assertEquals(found.rating().reviews(), answerTo(reviews.list(found.id(), 1, 10)).totalItems());
    }

    @Test
    void aStreetLeadsToItsHouses() {
        GeoSearcher searcher = new GeoSearcher(this);
        searcher.search("high street", TOWN, GeoSearcher.MODE_ADDRESSES);
        Address street = next(SearchResult.class).addresses().get(0);
        assertNull(street.houses());

        searcher.searchBuildings(street, TOWN);
        List<Address.House> found = next(SearchResult.class).addresses().get(0).houses().all();
        List<House> houses = Town.get().housesOf(Town.get().street("High Street"));
        assertEquals(houses.size(), found.size());
        for (int i = 0; i < houses.size(); i++)
            assertNear(houses.get(i).centre(), found.get(i).position());
    }

    @Test
    void aBadReplyIsAnErrorAndTheHeldResultStays() {
        GeoSearcher searcher = new GeoSearcher(this);
        searcher.searchNearby(TOWN);
        SearchResult first = next(SearchResult.class);

        service.script(SearchEndpoint.SEARCH, 1, Fault.reply(Response.xml("<a>".repeat(200_000))));
        searcher.searchMoreNearby(TOWN, first);
        assertEquals("error", next(String.class));

        searcher.searchMoreNearby(TOWN, first);
        List<Organization> both = next(SearchResult.class).organizations();
        assertEquals(40, both.size());
        assertEquals(first.organizations(), both.subList(0, 20));

        searcher.searchElsewhere("кафе 🍰", new SearchContext(null, TOWN.window()));
        assertEquals(both, next(SearchResult.class).organizations());
        assertEquals("кафе 🍰", lastQuery().text("what"));
    }

    @Test
    void aSearcherOnAnotherThreadIsAnsweredThereUntilItIsClosed() throws InterruptedException {
        CompletableFuture<Handler> looping = new CompletableFuture<>();
        CompletableFuture<GeoSearcher> made = new CompletableFuture<>();
        Thread thread = new Thread(() -> {
            Looper.prepare();
            CoreApplication.registerCurrentThread();
            made.complete(new GeoSearcher(this));
            looping.complete(new Handler());
            Looper.loop();
            CoreApplication.unregisterCurrentThread();
        });
        thread.setDaemon(true);
        thread.start();
        Handler other = looping.join();
        GeoSearcher searcher = made.join();

        other.post(() -> searcher.search("street", TOWN, GeoSearcher.MODE_ADDRESSES));
        SearchResult first = next(SearchResult.class);
        assertSame(thread, answeringThread);
        assertEquals("map", lastQuery().text("layer"));

        OrvikSettings.change(settings -> settings.rasterMode = OrvikSettings.RASTER_SATELLITE);
        other.post(() -> searcher.searchMore("street", TOWN, first));
        assertEquals(40, next(SearchResult.class).addresses().size());
        assertEquals("sat,skl", lastQuery().text("layer"));
        assertFalse(CompletableFuture.supplyAsync(searcher::isResultInitial, other::post).join());

        Stall stall = service.script(SearchEndpoint.SEARCH, 1, Fault.stall());
        other.post(() -> searcher.searchNearby(TOWN));
        Phone.await("the slow request", () -> stall.waiting() == 1);
        searcher.close();
        CompletableFuture.runAsync(stall::release, other::post).join();

        other.post(() -> new ReverseGeoCoder(this).searchAddress(0, 0));
        assertEquals("no address", next(String.class));
        other.post(() -> Looper.myLooper().quit());
        thread.join();
        assertEquals(List.of(), List.copyOf(answers));
    }

    @Test
    void aSearchObjectMadeOnAThreadThatItsAnswersCannotReachThrows() throws InterruptedException {
        Map<String, Runnable> threads = Map.of("a thread without a looper",
                ()
                        -> {},
                "an unregistered looper", Looper::prepare, "a registered thread without a looper",
                CoreApplication::registerCurrentThread);
        Map<String, Supplier<AutoCloseable>> objects = Map.of("GeoSearcher",
                ()
                        -> new GeoSearcher(this),
                "ReverseGeoCoder",
                () -> new ReverseGeoCoder(this), "ReviewController", () -> new ReviewController(null));
        for (Map.Entry<String, Runnable> thread : threads.entrySet()) {
            for (Map.Entry<String, Supplier<AutoCloseable>> object : objects.entrySet()) {
                CompletableFuture<Throwable> thrown = new CompletableFuture<>();
                Thread maker = new Thread(() -> {
                    thread.getValue().run();
                    try (AutoCloseable made = object.getValue().get()) {
                        thrown.complete(null);
                    } catch (Throwable refused) {
                        thrown.complete(refused);
                    }
                    CoreApplication.unregisterCurrentThread();
                });
                maker.start();
                maker.join();
                Throwable refused = thrown.join();
                String what = object.getKey() + " on " + thread.getKey() + ": " + refused;
                assertTrue(refused instanceof IllegalStateException, what);
                assertTrue(refused.getMessage().startsWith(object.getKey() + " answers on the thread"), what);
            }
        }
        assertEquals(List.of(), List.copyOf(answers));
    }

    @Test
    void theAddressAtAPointIsFound() {
        House house = Town.get().houses().get(10);
        ReverseGeoCoder closed = new ReverseGeoCoder(this);
        closed.searchAddress(0, 0);
        closed.close();
        awaitRequests(SearchEndpoint.GEOCODE, 1);

        ReverseGeoCoder geoCoder = new ReverseGeoCoder(this);
        geoCoder.searchAddress(house.centre().lat(), house.centre().lon());
        Card found = next(Card.class);
        assertEquals(new Card(found.position(), house.address(), "Alderwick, Vorland", "house", 17), found);
        assertNear(house.centre(), found.position());

        service.script(SearchEndpoint.GEOCODE, Fault.garbage());
        geoCoder.searchAddress(0, 0);
        assertEquals("error", next(String.class));
    }

    @Override
    public void onResult(SearchResult result) {
        answeringThread = Thread.currentThread();
        answers.add(result);
    }

    @Override
    public void onAddress(Card address) {
        answers.add(address);
    }

    @Override
    public void onAddressNotFound() {
        answers.add("no address");
    }

    @Override
    public void onError() {
        answers.add("error");
    }

    private <T> T next(Class<T> type) {
        Phone.await("an answer", () -> !answers.isEmpty());
        return type.cast(answers.remove());
    }

    private Parameters lastQuery() {
        List<Request> requests = service.requests(SearchEndpoint.SEARCH);
        return requests.get(requests.size() - 1).query();
    }

    private static ReviewController.Answer answerTo(ReviewController.Call call) {
        Phone.await("an answer", call::isDone);
        return call.join();
    }

    private static void assertNear(Point expected, WorldPoint actual) {
        double distance = expected.distanceTo(Point.ofWorld(actual.x(), actual.y()));
        assertTrue(distance < TOLERANCE_M, distance + " m off");
    }
}
