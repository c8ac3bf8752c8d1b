/*
 * Sends review requests to a scripted service and checks which callback each reply reaches and
 * what query went out. Each callback appends a word to one string in the handler. The fixture's
 * nextCall runs until that string holds something, then takes it, so the tests send one request at
 * a time and collect its word before they send the next.
 */
#include "search/reviews/ReviewController.h"

#include "tests/search/Fixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace GeoSearch;
using namespace GeoSearch::ReviewController;
using Action = VoteForReviewRequest::Action;

struct Handler : ReviewResponseHandler {
    void onError(const UserDataPtr&) override { calls += "error"; }
    void onHandled(const UserDataPtr&) override { calls += "done"; }
    void onWillBeHandled(const UserDataPtr&) override { calls += "later"; }
    void onAlreadyReviewed(const UserDataPtr&) override { calls += "already"; }
    void onReviewObtained(const Review&, const UserDataPtr&) override { calls += "one"; }
    void onEmptyReviewList(const UserDataPtr&) override { calls += "empty"; }
    void onInvalidToken(const UserDataPtr&) override { calls += "token"; }
    void onBlockedAccount(const UserDataPtr&) override { calls += "blocked"; }

    void onReviewsObtained(const std::vector<Review>& page, unsigned items, unsigned pages, const UserDataPtr&) override
    {
        // A page with one review, out of 11 items on 2 pages, becomes "1/11/2".
        calls += std::to_string(page.size()) + '/' + std::to_string(items) + '/' + std::to_string(pages);
    }

    std::string calls;
};

class Reviews : public Testing::OnlineTest {
protected:
    std::string nextCall()
    {
        // A failed expectation does not stop the test: when nothing arrives, the result is an
        // empty string, which then fails the caller's comparison too.
        EXPECT_TRUE(runUntil([&] { return !handler_->calls.empty(); }));
        // The exchange leaves the string empty, or the wait for the next request would end at once
        // on this one's word.
        return std::exchange(handler_->calls, {});
    }

    /// The last request's query, without the client's id and language.
    std::string lastQuery(const std::string& name)
    {
        const Testing::SeenRequest request = service.requests("search/" + name).back();
        // Without a '?' the search gives npos, and npos + 1 wraps to 0, so the whole target is
        // kept.
        const std::string query = request.target.substr(request.target.find('?') + 1);
        // Only the '=' and the value are cut, so "uuid=7&oid=1" becomes "uuid&oid=1" and the order
        // of the parameters can still be compared.
        return replaced(replaced(query, '=' + request.parameter("uuid"), ""), '=' + request.parameter("lang"), "");
    }

    const vboost::shared_ptr<Handler> handler_ = vboost::make_shared<Handler>();
    const ReviewCaller caller_{.handler = handler_, .oauthToken = "t&k"};
    // The ids hold '&', '#' and a space so that the expected queries show them escaped, as %26,
    // %23 and %20. GoogleTest builds the fixture anew for each test, so a test may change this
    // review freely.
    Review review_{.oid = "o&1", .reviewId = "r#1", .voteId = "v 1", .rating = 4};
};

TEST_F(Reviews, EachStatusReachesItsCallbackAndNothingIsRetried)
{
    // The words in each expected string stand in this order. The fifth, for 401, is "token"
    // everywhere, while 409 means "already" for addreview alone and 404 means "empty" for
    // listreviews alone.
    const std::vector statuses{200, 202, 204, 400, 401, 403, 404, 409, 500};
    const struct {
        std::string name;
        std::function<void()> send;
        std::string body;
        const char* query;
        const char* calls;
    } requests[] = {
        {"addreview", [&] { sendReview(review_, caller_); }, "",
         "uuid&oid=o%261&rating=4&ver=1&lang&oauth_token=t%26k&review_id=r%231",
         "done later error error token blocked error already error "},
        {"deletereview", [&] { deleteReview("r#1", caller_); }, "", "uuid&ver=1&lang&oauth_token=t%26k&review_id=r%231",
         "error later done error token blocked error error error "},
        {"votereview", [&] { voteForReview(review_, Action::VOTE_FOR, caller_); }, "",
         "uuid&ver=1&oid=o%261&lang&oauth_token=t%26k&vote_id=v%201&vote=1",
         "done later error error token blocked error error error "},
        {"getreview", [&] { getReview("o&1", "+03:00", caller_); }, "<entry><oid/></entry>",
         "uuid&oid=o%261&ver=1&lang&oauth_token=t%26k&utc_offset=+03:00",
         "one error error error token blocked error error error "},
        {"listreviews", [&] { getReviews("o&1", 2, 10, "", caller_); }, fullReviewFeed(),
         "uuid&oid=o%261&ver=1&lang&page_num=2&page_size=10&oauth_token=t%26k",
         "1/11/2 error error error token blocked empty error error "},
    };
    const Testing::LogCapture log;
    for (const auto& request : requests) {
        std::string calls;
        for (const int status : statuses) {
            // A 204 has no content by definition, so the body is left out for it.
            service.answer("search/" + request.name, status == 204 ? "" : request.body, status);
            request.send();
            calls += nextCall() + ' ';
        }
        EXPECT_EQ(calls, request.calls) << request.name;
        EXPECT_EQ(lastQuery(request.name), request.query);
        // One request for each of the nine statuses; a retry after any of them would raise the
        // count.
        EXPECT_EQ(service.requestCount("search/" + request.name), std::ssize(statuses));
    }
    EXPECT_FALSE(log.contains("oauth_token"));
}

TEST_F(Reviews, AReplyThatDoesNotParseIsAnError)
{
    // In turn: XML that breaks off, a feed without its page count, and a good entry followed by an
    // empty one, which fails the whole page.
    for (const std::string& feed : {std::string("<feed"), replaced(fullReviewFeed(), "total_pages_count", "other"),
                                    replaced(fullReviewFeed(), "</entry>", "</entry><entry/>")}) {
        service.answer("search/listreviews", feed);
        getReviews("1", 1, 10, "", caller_);
        EXPECT_EQ(nextCall(), "error");
    }
    // A reply to getReview is a bare entry, as in the table of the first test, so the feed that
    // listreviews accepts is an error here.
    service.answer("search/getreview", fullReviewFeed());
    getReview("1", "", caller_);
    EXPECT_EQ(nextCall(), "error");
}

TEST_F(Reviews, AVoteTellsOfTheEarlierOne)
{
    service.answer("search/votereview", "");
    const auto parametersOf = [&](Action action, std::optional<Review::CurrentUserVote> earlier) {
        review_.votes = Review::Votes{.currentUserVote = earlier};
        voteForReview(review_, action, caller_);
        EXPECT_EQ(nextCall(), "done");
        const std::string query = lastQuery("votereview");
        // Skips the five characters of the escaped vote id and leaves what the vote itself added
        // to the query.
        return query.substr(query.find("v%201") + 5);
    };
    EXPECT_EQ(parametersOf(Action::VOTE_AGAINST, std::nullopt), "&vote=0");
    EXPECT_EQ(parametersOf(Action::VOTE_FOR, Review::CurrentUserVote::NEGATIVE), "&vote=1&revote");
    // A withdrawal names the vote that it takes back, hence vote=1 for a positive one. Without an
    // earlier vote it adds nothing, yet the request is still sent.
    EXPECT_EQ(parametersOf(Action::WITHDRAW, Review::CurrentUserVote::POSITIVE), "&vote=1&reset");
    EXPECT_EQ(parametersOf(Action::WITHDRAW, std::nullopt), "");

    review_.voteId.reset();
    voteForReview(review_, Action::VOTE_FOR, caller_);
    EXPECT_EQ(nextCall(), "error");
    // Still the four requests from above: without a vote id the handler gets its error and nothing
    // is sent.
    EXPECT_EQ(service.requestCount("search/votereview"), 4);
}

TEST_F(Reviews, AnUploadWithoutATokenHasNoBody)
{
    // The request goes out even without a token, and the rating and review id that are not set are
    // missing from its query.
    sendReview({.oid = "1000"}, {.handler = handler_});
    EXPECT_EQ(nextCall(), "token");
    EXPECT_EQ(lastQuery("addreview"), "uuid&oid=1000&ver=1&lang");
    EXPECT_EQ(service.requests("search/addreview").back().body, "");
}

} // namespace
