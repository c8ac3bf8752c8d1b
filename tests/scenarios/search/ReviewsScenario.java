package scenarios.search;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import java.lang.ref.WeakReference;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import phone.Phone;
import scenarios.ServiceScenario;
import service.Fault;
import service.Stall;
import service.search.Cards;
import service.search.ReviewEndpoint;
import service.town.Town;
import vorlat.core.Events;
import vorlat.vorlatmaps.search.protocol.Review;
import vorlat.vorlatmaps.search.protocol.ReviewController;
import vorlat.vorlatmaps.search.protocol.ReviewController.Answer;
import vorlat.vorlatmaps.search.protocol.ReviewController.Call;
import vorlat.vorlatmaps.search.protocol.ReviewController.Outcome;
import vorlat.vorlatmaps.search.protocol.ReviewController.Vote;

class ReviewsScenario extends ServiceScenario {
    private final String oid = Cards.oidOf(Town.get().shops().get(0));
    private ReviewController ann;

    @BeforeEach
    void startEngine() {
        Phone.start();
        Events.post(Events.RESUME);
        ann = new ReviewController(ReviewEndpoint.tokenOf("ann"));
    }

    @Test
    void aReviewIsSentReadBackEditedAndDeleted() {
        Review draft = new Review(oid);
        draft.author = new Review.Author("Анна", "ann", "NAME");
        draft.rating = 4;
        draft.description = "Tea & <b>\"cake\"</b> &#x41; ]]> 🍰";
        draft.attitudes.add(new Review.Attitude("service", "Service", -1));
        draft.visitDate = "last May";
        assertEquals(Outcome.HANDLED, outcomeOf(ann.send(draft)));
        assertEquals(Outcome.ALREADY_REVIEWED, outcomeOf(ann.send(draft)));

        Review stored = answerTo(ann.getOwn(oid)).reviews().get(0);
        assertEquals(List.of(draft.author, 4, draft.description, draft.attitudes, draft.visitDate),
                List.of(stored.author, stored.rating, stored.description, stored.attitudes, stored.visitDate));
        assertEquals(Review.Status.NEW, stored.moderation.status());
        assertEquals(new Review.Date(2013, 7, 19), stored.publishDate);

        stored.rating = 2;
        assertEquals(Outcome.HANDLED, outcomeOf(ann.send(stored)));
        Answer page = answerTo(ann.list(oid, 1, 3));
        assertEquals(List.of(3, 4, 2), List.of(page.reviews().size(), page.totalItems(), page.totalPages()));
        assertEquals(2, page.reviews().get(0).rating);

        assertEquals(Outcome.HANDLED, outcomeOf(ann.delete(stored)));
        assertEquals(ReviewEndpoint.FIRST_REVIEWS, answerTo(ann.list(oid, 1, 3)).totalItems());
    }

    @Test
    void aVoteIsCastChangedAndWithdrawn() {
        assertEquals(new Review.Votes(1, 0, 1), votesAfter(Vote.FOR));
        assertEquals(new Review.Votes(0, 1, 0), votesAfter(Vote.AGAINST));
        assertEquals(new Review.Votes(0, 0, null), votesAfter(Vote.WITHDRAW));
        assertEquals(Outcome.ERROR, outcomeOf(ann.vote(new Review(oid), Vote.FOR)));
    }

    @Test
    void answersThatCrossReachTheirOwnCalls() {
        Stall stall = service.script(ReviewEndpoint.LIST, 1, Fault.stall());
        Call slow = ann.list("unknown", 1, 10);
        Phone.await("the slow request", () -> stall.waiting() == 1);

        service.script(ReviewEndpoint.ADD, Fault.status(202));
        List<Call> calls = List.of(ann.send(new Review(oid)), new ReviewController(null).list(oid, 1, 10),
                new ReviewController("").list(oid, 1, 10),
                new ReviewController(ReviewEndpoint.tokenOf(ReviewEndpoint.BLOCKED)).getOwn(oid));
        assertEquals(List.of(Outcome.WILL_BE_HANDLED, Outcome.OBTAINED, Outcome.INVALID_TOKEN, Outcome.BLOCKED_ACCOUNT),
                calls.stream().map(ReviewsScenario::outcomeOf).toList());

        assertFalse(slow.isDone());
        stall.release();
        assertEquals(Outcome.NO_REVIEWS, outcomeOf(slow));
    }

    @Test
    void afterClosingALateAnswerCallsNothingAndItsObjectIsLetGo() {
        Stall stall = service.script(ReviewEndpoint.LIST, Fault.stall());
        Call call = ann.list(oid, 1, 10);
        var heard = call.thenRun(() -> {});
        WeakReference<Call> held = new WeakReference<>(call);
        call = null;
        Phone.await("the slow request", () -> stall.waiting() == 1);
        ann.close();
        Phone.runPending();
        stall.release();

        Phone.await("the release of the call", () -> {
            System.gc();
            return held.get() == null;
        });
        assertFalse(heard.isDone());
    }

    private Review.Votes votesAfter(Vote vote) {
        assertEquals(Outcome.HANDLED, outcomeOf(ann.vote(newestReview(), vote)));
        return newestReview().votes;
    }

    private Review newestReview() {
        return answerTo(ann.list(oid, 1, 1)).reviews().get(0);
    }

    private static Outcome outcomeOf(Call call) {
        return answerTo(call).outcome();
    }

    private static Answer answerTo(Call call) {
        Phone.await("an answer", call::isDone);
        return call.join();
    }
}
