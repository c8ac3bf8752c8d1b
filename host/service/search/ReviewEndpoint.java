package service.search;

import java.util.ArrayList;
import java.util.List;
import java.util.Objects;
import java.util.Optional;
import java.util.function.Predicate;
import service.BadRequest;
import service.Endpoint;
import service.Parameters;
import service.Request;
import service.Response;
import service.Xml;
import service.town.Shop;
import service.town.Town;

/** Keeps the reviews of the town's shops. Each shop starts with a few; anyone may read, and a user writes and votes. */
public final class ReviewEndpoint implements Endpoint {
    public static final String ADD = "search/addreview";
    public static final String DELETE = "search/deletereview";
    public static final String GET = "search/getreview";
    public static final String LIST = "search/listreviews";
    public static final String VOTE = "search/votereview";
    public static final List<String> PATHS = List.of(ADD, DELETE, GET, LIST, VOTE);

    /** The login whose account is blocked. */
    public static final String BLOCKED = "blocked";
    public static final int FIRST_REVIEWS = 3;

    private static final String TOKEN_PREFIX = "token-of-";
    /** A score has one decimal. */
    private static final int SCORE_STEPS = 10;
    private static final String[] FIRST_AUTHORS = {"edith", "owen", "martha"};
    private static final String[] FIRST_TEXTS = {
            "Friendly people, and never a queue.", "Hard to find, but worth the walk.", "Not what it used to be."};

    private final List<StoredReview> reviews = new ArrayList<>();
    private int lastId;

    /** Every user is known; this is how they sign in. */
    public static String tokenOf(String login) {
        return TOKEN_PREFIX + login;
    }

    @Override
    public synchronized Response handle(Request request) {
        Parameters query = request.path().equals(ADD) ? request.expectPost() : request.expectGet();
        query.uuid();
        query.lang();
        query.oneOf("ver", "1");
        addFirstReviewsOnce();

        String token = query.text("oauth_token", "");
        String login = token.startsWith(TOKEN_PREFIX) ? token.substring(TOKEN_PREFIX.length()) : null;
        if (login == null && (query.has("oauth_token") || !request.path().equals(LIST)))
            return Response.status(401);
        if (BLOCKED.equals(login))
            return Response.status(403);

        String path = request.path();
        if (path.equals(ADD))
            return add(request, login);
        if (path.equals(DELETE))
            return delete(query.nonEmpty("review_id"), login);
        if (path.equals(GET))
            return get(query.nonEmpty("oid"), login);
        return path.equals(VOTE) ? vote(query, login) : list(query, login);
    }

    /**
     * The rating that a shop's card gives, from the reviews that its list holds, the user's own among them; null while
     * none of them rates the shop.
     */
    public synchronized Xml ratingOf(String oid) {
        addFirstReviewsOnce();
        List<StoredReview> all = reviews.stream().filter(review -> review.oid.equals(oid)).toList();
        List<Integer> ratings = all.stream().map(review -> review.rating).filter(Objects::nonNull).toList();
        if (ratings.isEmpty())
            return null;
        double mean = ratings.stream().mapToInt(Integer::intValue).average().orElseThrow();
        return Xml.of("rating")
                .add("ratings", ratings.size())
                .add("reviews", all.size())
                .add("score", Math.round(mean * SCORE_STEPS) / (double) SCORE_STEPS);
    }

    private void addFirstReviewsOnce() {
        if (lastId == 0)
            Town.get().shops().forEach(this::addFirstReviews);
    }

    private void addFirstReviews(Shop shop) {
        for (int i = 0; i < FIRST_REVIEWS; i++) {
            StoredReview review = create(Cards.oidOf(shop), FIRST_AUTHORS[i]);
            review.rating = 5 - i;
            review.description = FIRST_TEXTS[i];
            review.moderated = true;
        }
    }

    private Response add(Request request, String login) {
        Parameters query = request.query();
        String oid = query.nonEmpty("oid");
        if (Directory.shopOf(oid).isEmpty())
            return Response.status(404);
        Optional<StoredReview> earlier = ownReview(oid, login);
        if (earlier.isPresent() && !earlier.get().id.equals(query.text("review_id", "")))
            return Response.status(409);

        Integer rating = query.has("rating") ? query.integer("rating", 1, 5) : null;
        var entry = Xml.parse(request.multipart().bytes("review"), "entry");
        StoredReview review = earlier.orElseGet(() -> create(oid, login));
        review.update(entry);
        review.rating = rating;
        return Response.status(200);
    }

    private Response delete(String id, String login) {
        return Response.status(
                reviews.removeIf(review -> review.id.equals(id) && review.login.equals(login)) ? 204 : 404);
    }

    private Response get(String oid, String login) {
        return ownReview(oid, login).map(review -> Response.xml(review.entryFor(login))).orElse(Response.status(404));
    }

    /** Newest first; pages count from 1. */
    private Response list(Parameters query, String login) {
        String oid = query.nonEmpty("oid");
        int pageSize = query.integer("page_size", 1, 100);
        long skipped = (query.integer("page_num", 1, Integer.MAX_VALUE) - 1L) * pageSize;
        List<StoredReview> all = reviews.stream().filter(review -> review.oid.equals(oid)).toList();
        if (all.isEmpty())
            return Response.status(404);

        Xml feed = Xml.of("feed").add("total_items_count", all.size());
        feed.add("total_pages_count", (all.size() + pageSize - 1) / pageSize);
        all.stream().skip(skipped).limit(pageSize).forEach(review -> feed.add(review.entryFor(login)));
        return Response.xml(feed).gzipped();
    }

    private Response vote(Parameters query, String login) {
        String voteId = query.nonEmpty("vote_id");
        String oid = query.nonEmpty("oid");
        Optional<StoredReview> found = find(review -> review.voteId().equals(voteId) && review.oid.equals(oid));
        if (found.isEmpty())
            return Response.status(404);

        var votes = found.get().votes;
        boolean inFavour = query.oneOf("vote", "0", "1").equals("1");
        if (query.flag("reset")) {
            BadRequest.unless(votes.remove(login, inFavour), "there is no such vote to reset");
        } else {
            BadRequest.unless(query.flag("revote") == votes.containsKey(login), "revote marks a second vote");
            votes.put(login, inFavour);
        }
        return Response.status(200);
    }

    private StoredReview create(String oid, String login) {
        reviews.add(0, new StoredReview("r" + ++lastId, oid, login));
        return reviews.get(0);
    }

    private Optional<StoredReview> ownReview(String oid, String login) {
        return find(review -> review.oid.equals(oid) && review.login.equals(login));
    }

    private Optional<StoredReview> find(Predicate<StoredReview> wanted) {
        return reviews.stream().filter(wanted).findFirst();
    }
}
