/*
 * Builds the URLs of the five review requests, reads the replies of the two that fetch reviews,
 * and turns the end of a request into a call on the caller's handler. issueRequest() writes the
 * query from the values stored at construction. For the fetching requests parse() fills the
 * members that report() later passes on, and responseParsed_ tells report() whether they may be
 * used. onFinished() comes last and settles the token errors itself before it asks report() for
 * the rest.
 */
#include "search/reviews/ReviewRequests.h"

#include "common/src/io/XmlUtils.h"
#include "pal/http/HttpRequest.h"
#include "search/Refuse.h"
#include "search/reviews/ReviewParser.h"

#include <tinyxml.h>

namespace GeoSearch {

using namespace Network;
namespace Xml = Util::XmlUtils;

void ReviewRequestCommon::onFinished(int status)
{
    // The lock is taken once and held to the end of the function, so the handler can't be
    // destroyed between the test and its call. When it is already gone, the status is dropped
    // without a log line.
    const vboost::shared_ptr<Handler> handler = caller_.handler.lock();
    if (!handler)
        return;
    // These two statuses mean the same for the five requests, so they are taken out here and no
    // report() sees them.
    if (status == HTTP_UNAUTHORIZED)
        handler->onInvalidToken(userData());
    else if (status == HTTP_FORBIDDEN)
        handler->onBlockedAccount(userData());
    else
        report(status, *handler);
}

// doneStatus is the one success code of the request. Deleting expects 204, so a 200 there is
// logged as unexpected and ends in onError(), though the same 200 is success for adding and
// voting.
void ReviewRequestCommon::reportChange(int status, int doneStatus, const char* requestName, Handler& handler) const
{
    if (status == doneStatus) {
        handler.onHandled(userData());
    } else if (status == HTTP_ACCEPTED) {
        handler.onWillBeHandled(userData());
    } else {
        // 400 and 500 are expected failures and go to the handler without a log line.
        if (status != HTTP_BAD_REQUEST && status != HTTP_INTERNAL_SERVER_ERROR)
            Logger::log(Logger::LEVEL_ERROR, "%s::onFinished()[unexpected resultCode: %d]", requestName, status);
        handler.onError(userData());
    }
}

void ReviewRequestCommon::addVersion(UrlBuilder& url)
{
    url.addIntParam("ver", 1);
}

// A caller without a token gets a URL without the parameter, not one with an empty value.
void ReviewRequestCommon::addToken(UrlBuilder& url) const
{
    if (caller_.oauthToken)
        addOutsideParam(url, "oauth_token", *caller_.oauthToken);
}

AddReviewRequest::AddReviewRequest(Review review, ReviewCaller caller)
    : ReviewRequestCommon(std::move(caller))
    , review_(std::move(review))
{}

vboost::shared_ptr<HttpRequest> AddReviewRequest::issueRequest() const
{
    UrlBuilder url = urlOf("addreview");
    addUuid(url);
    addOutsideParam(url, "oid", review_.oid);
    // An unset rating is left out, so it can't be mistaken for a rating of 0.
    if (review_.rating)
        url.addIntParam("rating", static_cast<int>(*review_.rating));
    addVersion(url);
    addLang(url);
    addToken(url);
    if (review_.reviewId)
        addOutsideParam(url, "review_id", *review_.reviewId);

    // Without a user to sign it, only the rating in the query is sent.
    if (!hasToken())
        return HttpRequest::create(url.buildString(), "POST", HttpRequest::DEFAULT_TIMEOUT_MS, false);
    HttpRequest::MultipartBuilder form;
    form.addField("review", createXmlByReview());
    return HttpRequest::post(url.buildString(), form);
}

// The declaration is added first because XML allows it nowhere but at the start of a document. The
// review then adds its own element to the same document.
std::string AddReviewRequest::createXmlByReview() const
{
    TiXmlDocument document;
    Xml::addDeclaration(document, "utf-8");
    review_.serializeToTag(&document);
    return Xml::print(document);
}

void AddReviewRequest::report(int status, Handler& handler) const
{
    // Must be tested before reportChange(), which would log a 409 as unexpected and report a plain
    // error.
    if (status == HTTP_CONFLICT)
        handler.onAlreadyReviewed(userData());
    else
        reportChange(status, HTTP_OK, "AddReviewRequest", handler);
}

DeleteReviewRequest::DeleteReviewRequest(std::string reviewId, ReviewCaller caller)
    : ReviewRequestCommon(std::move(caller))
    , reviewId_(std::move(reviewId))
{}

// Sent as a GET with the review id in the query, so there is no body to build.
vboost::shared_ptr<HttpRequest> DeleteReviewRequest::issueRequest() const
{
    UrlBuilder url = urlOf("deletereview");
    addUuid(url);
    addVersion(url);
    addLang(url);
    addToken(url);
    addOutsideParam(url, "review_id", reviewId_);
    return HttpRequest::get(url.buildString());
}

void DeleteReviewRequest::report(int status, Handler& handler) const
{
    reportChange(status, HTTP_NO_CONTENT, "DeleteReviewRequest", handler);
}

VoteForReviewRequest::VoteForReviewRequest(Review review, Action action, ReviewCaller caller)
    : ReviewRequestCommon(std::move(caller))
    , review_(std::move(review))
    , action_(action)
{}

// The controller submits this request just for a review that has a vote id, so the empty fallback
// is not reached from there.
vboost::shared_ptr<HttpRequest> VoteForReviewRequest::issueRequest() const
{
    UrlBuilder url = urlOf("votereview");
    addUuid(url);
    addVersion(url);
    addOutsideParam(url, "oid", review_.oid);
    addLang(url);
    addToken(url);
    addOutsideParam(url, "vote_id", review_.voteId.value_or(""));
    addVote(url);
    return HttpRequest::get(url.buildString());
}

// A first vote for sends vote=1, and a change to against sends vote=0 with revote. WITHDRAW
// repeats the earlier vote and adds reset; with no earlier vote it adds neither parameter.
void VoteForReviewRequest::addVote(UrlBuilder& url) const
{
    const auto earlierVote = review_.votes ? review_.votes->currentUserVote : std::nullopt;
    if (action_ == Action::VOTE_FOR || action_ == Action::VOTE_AGAINST) {
        // The Action numbers run the other way, with VOTE_FOR as 0, so the value is chosen here
        // and not cast.
        url.addIntParam("vote", action_ == Action::VOTE_FOR ? 1 : 0);
        if (earlierVote)
            url.addEmptyParam("revote");
    } else if (action_ == Action::WITHDRAW && earlierVote) {
        // This is a cast, so the numbers of CurrentUserVote are part of what the server receives.
        url.addIntParam("vote", static_cast<int>(*earlierVote));
        url.addEmptyParam("reset");
    }
}

void VoteForReviewRequest::report(int status, Handler& handler) const
{
    reportChange(status, HTTP_OK, "VoteForReviewRequest", handler);
}

GetReviewRequest::GetReviewRequest(std::string oid, std::string utcOffset, ReviewCaller caller)
    : ReviewRequestCommon(std::move(caller))
    , oid_(std::move(oid))
    , utcOffset_(std::move(utcOffset))
{}

vboost::shared_ptr<HttpRequest> GetReviewRequest::issueRequest() const
{
    UrlBuilder url = urlOf("getreview");
    addUuid(url);
    addOutsideParam(url, "oid", oid_);
    addVersion(url);
    addLang(url);
    addToken(url);
    // An empty offset means that the caller gave none, and the parameter is left out.
    if (!utcOffset_.empty())
        addOutsideParam(url, "utc_offset", utcOffset_);
    return HttpRequest::get(url.buildString());
}

bool GetReviewRequest::parse(const std::vector<unsigned char>& body)
{
    TiXmlDocument document;
    if (!Xml::load(body, true, REPLY_CAP, document))
        return refuse("GetReviewRequest::onBytesReceived()[Could not parse xml]");
    const TiXmlElement* entry = Xml::child(&document, "entry");
    if (!entry)
        return refuse("GetReviewRequest::onBytesReceived()[no entry tag]");
    // LENIENT, so the user's own review is accepted without a review id or a vote id.
    std::optional<Review> review = ReviewParser(ReviewParser::ParserMode::LENIENT).parse(entry);
    if (!review)
        return refuse("GetReviewRequest::onBytesReceived()[Could not parse review]");
    // Assigned after the whole entry has been read, so a failed parse leaves review_ as it was.
    review_ = std::move(*review);
    return true;
}

void GetReviewRequest::report(int status, Handler& handler) const
{
    // A 200 alone is not enough: with a body that could not be parsed it ends in onError(). The
    // handler gets a reference to a member of this request and must copy what it wants to keep.
    if (status == HTTP_OK && responseParsed_) {
        handler.onReviewObtained(review_, userData());
        return;
    }
    if (status == HTTP_OK)
        Logger::log(Logger::LEVEL_ERROR, "GetReviewRequest::onFinished()[parse error]");
    else
        Logger::log(Logger::LEVEL_ERROR, "GetReviewRequest::onFinished()[errorCode: %d]", status);
    handler.onError(userData());
}

ListReviewsRequest::ListReviewsRequest(std::string oid, unsigned pageNumber, unsigned pageSize, std::string utcOffset,
                                       ReviewCaller caller)
    : ReviewRequestCommon(std::move(caller))
    , oid_(std::move(oid))
    , pageNumber_(pageNumber)
    , pageSize_(pageSize)
    , utcOffset_(std::move(utcOffset))
{}

vboost::shared_ptr<HttpRequest> ListReviewsRequest::issueRequest() const
{
    UrlBuilder url = urlOf("listreviews");
    addUuid(url);
    addOutsideParam(url, "oid", oid_);
    addVersion(url);
    addLang(url);
    url.addIntParam("page_num", static_cast<int>(pageNumber_));
    url.addIntParam("page_size", static_cast<int>(pageSize_));
    addToken(url);
    if (!utcOffset_.empty())
        addOutsideParam(url, "utc_offset", utcOffset_);
    return HttpRequest::get(url.buildString());
}

// Reads the two totals and then the entries in feed order. One malformed entry refuses the whole
// page, so a handler never gets a page with a gap.
bool ListReviewsRequest::parse(const std::vector<unsigned char>& body)
{
    TiXmlDocument document;
    if (!Xml::load(body, true, REPLY_CAP, document))
        return refuse("ListReviewsRequest::onBytesReceived()[Could not parse xml]");
    const TiXmlElement* feed = Xml::child(&document, "feed");
    if (!feed)
        return refuse("ListReviewsRequest::onBytesReceived()[no feed tag]");
    if (!Xml::getChildValueAsUInt(feed, "total_items_count", totalItemsCount_))
        return refuse("ListReviewsRequest::onBytesReceived()[no total_items_count tag]");
    if (!Xml::getChildValueAsUInt(feed, "total_pages_count", totalPagesCount_))
        return refuse("ListReviewsRequest::onBytesReceived()[no total_pages_count tag]");

    // Lets the page start empty should parse() run again on the same object; otherwise the entries
    // would be appended to the earlier ones.
    reviews_.clear();
    for (const TiXmlElement* entry : Xml::children(feed, "entry")) {
        std::optional<Review> review = ReviewParser(ReviewParser::ParserMode::STRICT).parse(entry);
        // The size is the zero-based place of the bad entry: when the third one fails, two are
        // stored and the log says 2.
        if (!review)
            return refuse("ListReviewsRequest::onBytesReceived()[Could not parse review number: %zu]", reviews_.size());
        reviews_.push_back(std::move(*review));
    }
    return true;
}

void ListReviewsRequest::report(int status, Handler& handler) const
{
    if (status == HTTP_OK && responseParsed_) {
        handler.onReviewsObtained(reviews_, totalItemsCount_, totalPagesCount_, userData());
    } else if (status == HTTP_NOT_FOUND) {
        // A 404 is the normal answer for no reviews and is not logged. A 200 whose feed has no
        // entries goes to onReviewsObtained() with an empty page instead.
        handler.onEmptyReviewList(userData());
    } else {
        if (status == HTTP_OK)
            Logger::log(Logger::LEVEL_ERROR, "ListReviewsRequest::onFinished()[parse error]");
        else
            Logger::log(Logger::LEVEL_ERROR, "ListReviewsRequest::onFinished()[errorCode: %d]", status);
        handler.onError(userData());
    }
}

} // namespace GeoSearch
