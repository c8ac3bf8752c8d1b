package vorlat.vorlatmaps.search.protocol;

import java.nio.ByteBuffer;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import vorlat.core.CalledByEngine;
import vorlat.core.RecordReader;

/**
 * Reads and writes reviews for one user. Calls may overlap; each is completed on the thread that made the controller,
 * unless that was closed first. Its threads are as for a {@link GeoSearcher}.
 */
public final class ReviewController implements AutoCloseable {
    public enum Vote { FOR, AGAINST, WITHDRAW }

    public enum Outcome {
        ERROR,
        HANDLED,
        WILL_BE_HANDLED,
        ALREADY_REVIEWED,
        OBTAINED,
        NO_REVIEWS,
        INVALID_TOKEN,
        BLOCKED_ACCOUNT
    }

    /** The totals are those of the whole list of which the reviews are a page. */
    public record Answer(Outcome outcome, List<Review> reviews, int totalItems, int totalPages) {}

    /** Travels through the engine as the user object of its request. */
    public static final class Call extends CompletableFuture<Answer> {}

    private static final String UTC_OFFSET = "+00:00";

    private final String token;
    private volatile long handle = nativeInit(new Listener());

    /** @param token null for a user who is not signed in */
    public ReviewController(String token) {
        this.token = token;
    }

    public Call send(Review review) {
        Call call = new Call();
        nativeSendReview(handle, review.toBuffer(), call, token);
        return call;
    }

    /** The user's own review of an organisation. */
    public Call getOwn(String oid) {
        Call call = new Call();
        nativeGetReview(handle, oid, call, UTC_OFFSET, token);
        return call;
    }

    public Call list(String oid, int pageNumber, int pageSize) {
        Call call = new Call();
        nativeGetReviews(handle, oid, pageNumber, pageSize, call, UTC_OFFSET, token);
        return call;
    }

    public Call delete(Review review) {
        Call call = new Call();
        nativeDeleteReview(handle, review.reviewId, call, token);
        return call;
    }

    public Call vote(Review review, Vote vote) {
        Call call = new Call();
        nativeVoteForReview(handle, review.toBuffer(), vote.ordinal(), call, token);
        return call;
    }

    @Override
    public synchronized void close() {
        nativeDestroy(handle);
        handle = 0;
    }

    private native long nativeInit(Listener listener);
    private native void nativeDestroy(long handle);
    private native void nativeSendReview(long handle, ByteBuffer review, Object user, String token);
    private native void nativeGetReview(long handle, String oid, Object user, String utcOffset, String token);
    private native void nativeGetReviews(
            long handle, String oid, int pageNumber, int pageSize, Object user, String utcOffset, String token);
    private native void nativeDeleteReview(long handle, String reviewId, Object user, String token);
    private native void nativeVoteForReview(long handle, ByteBuffer review, int action, Object user, String token);

    /** What the engine calls. */
    private static final class Listener {
        @CalledByEngine
        void onError(Object call) {
            end(call, Outcome.ERROR);
        }

        @CalledByEngine
        void onHandled(Object call) {
            end(call, Outcome.HANDLED);
        }

        @CalledByEngine
        void onWillBeHandled(Object call) {
            end(call, Outcome.WILL_BE_HANDLED);
        }

        @CalledByEngine
        void onAlreadyReviewed(Object call) {
            end(call, Outcome.ALREADY_REVIEWED);
        }

        @CalledByEngine
        void onEmptyReviewList(Object call) {
            end(call, Outcome.NO_REVIEWS);
        }

        @CalledByEngine
        void onInvalidToken(Object call) {
            end(call, Outcome.INVALID_TOKEN);
        }

        @CalledByEngine
        void onBlockedAccount(Object call) {
            end(call, Outcome.BLOCKED_ACCOUNT);
        }

        @CalledByEngine
        void onReviewObtained(ByteBuffer record, Object call) {
            Review review = RecordReader.readWhole(record, Review::new);
            ((Call) call).complete(new Answer(Outcome.OBTAINED, List.of(review), 1, 1));
        }

        @CalledByEngine
        void onReviewsObtained(ByteBuffer record, int totalItems, int totalPages, Object call) {
            List<Review> page = RecordReader.readWhole(record, in -> in.readList(Review::new));
            ((Call) call).complete(new Answer(Outcome.OBTAINED, page, totalItems, totalPages));
        }

        private static void end(Object call, Outcome outcome) {
            ((Call) call).complete(new Answer(outcome, List.of(), 0, 0));
        }
    }
}
