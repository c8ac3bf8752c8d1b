/*
 * Declares the review requests as a shared base and five final classes that differ in their URL,
 * their reply and their success code. A request is built with its values, gives its HTTP request
 * from issueRequest(), may read a body in parse(), and ends in onFinished(). That last step
 * belongs to the base, which calls the report() of the subclass for what it does not settle
 * itself.
 */
#pragma once

#include "search/SearchHostRequest.h"
#include "search/reviews/ReviewResponseHandler.h"

namespace GeoSearch {

/// What the five review requests share. The server wants the token in the query, so their URLs are never logged.
class ReviewRequestCommon : public SearchHostRequest {
public:
    explicit ReviewRequestCommon(ReviewCaller caller) : caller_(std::move(caller)) {}

    // Final, so that a subclass can't skip the check for a vanished handler or the two token
    // errors. It varies its ending through report().
    void onFinished(int status) final;

protected:
    using Handler = ReviewResponseHandler;

    /// Calls the handler once, for any status but the two that refuse the token.
    virtual void report(int status, Handler& handler) const = 0;

    /// The end of a request that changes something, which the server may also put off.
    void reportChange(int status, int doneStatus, const char* requestName, Handler& handler) const;

    // The requests that change something judge by the status alone, so any body counts as parsed.
    // The two fetching requests override this.
    bool parse(const std::vector<unsigned char>&) override { return true; }

    static void addVersion(UrlBuilder& url);
    void addToken(UrlBuilder& url) const;

    [[nodiscard]] bool hasToken() const { return caller_.oauthToken.has_value(); }
    [[nodiscard]] const Handler::UserDataPtr& userData() const { return caller_.userData; }

private:
    // Private, so subclasses reach the token and the user data through the members above and leave
    // the locking of the handler to onFinished().
    ReviewCaller caller_;
};

class AddReviewRequest final : public ReviewRequestCommon {
public:
    AddReviewRequest(Review review, ReviewCaller caller);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    void report(int status, Handler& handler) const override;
    [[nodiscard]] std::string createXmlByReview() const;

    // issueRequest() is const and does not use the review up, so a second call would build the
    // same request.
    Review review_;
};

class DeleteReviewRequest final : public ReviewRequestCommon {
public:
    DeleteReviewRequest(std::string reviewId, ReviewCaller caller);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    void report(int status, Handler& handler) const override;

    std::string reviewId_;
};

class VoteForReviewRequest final : public ReviewRequestCommon {
public:
    /// The numbers come from Java.
    enum class Action : int { VOTE_FOR = 0, VOTE_AGAINST = 1, WITHDRAW = 2 };

    /// The review has a vote id.
    VoteForReviewRequest(Review review, Action action, ReviewCaller caller);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    void report(int status, Handler& handler) const override;
    void addVote(UrlBuilder& url) const;

    // Also supplies the user's earlier vote, which decides between a first vote, a changed one and
    // a withdrawal.
    Review review_;
    Action action_;
};

class GetReviewRequest final : public ReviewRequestCommon {
public:
    GetReviewRequest(std::string oid, std::string utcOffset, ReviewCaller caller);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    bool parse(const std::vector<unsigned char>& body) override;
    void report(int status, Handler& handler) const override;

    std::string oid_;
    std::string utcOffset_;
    // Holds a result once parse() has succeeded; until then it is a default Review, which report()
    // does not pass on.
    Review review_;
};

class ListReviewsRequest final : public ReviewRequestCommon {
public:
    ListReviewsRequest(std::string oid, unsigned pageNumber, unsigned pageSize, std::string utcOffset,
                       ReviewCaller caller);

    [[nodiscard]] vboost::shared_ptr<Network::HttpRequest> issueRequest() const override;

private:
    bool parse(const std::vector<unsigned char>& body) override;
    void report(int status, Handler& handler) const override;

    std::string oid_;
    unsigned pageNumber_;
    unsigned pageSize_;
    std::string utcOffset_;
    // The entries of the one page that was asked for, in the order of the feed.
    std::vector<Review> reviews_;
    // Both totals are the server's own figures and are not derived from reviews_, so they may well
    // be larger than the page.
    unsigned totalItemsCount_ = 0;
    unsigned totalPagesCount_ = 0;
};

} // namespace GeoSearch
