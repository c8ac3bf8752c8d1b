/*
 * Turns the review calls into request objects and hands them to the network manager; the answer
 * comes back through the handler in the ReviewCaller, not through a return value.
 */
#include "search/reviews/ReviewController.h"

#include "common/src/network/NetworkManager.h"

namespace GeoSearch::ReviewController {
namespace {

// Takes its arguments by value and moves them on, so the request holds its own data and keeps no
// reference to a caller's variable.
template <class Request, class... Args>
void submit(Args... args)
{
    Network::NetworkManager::getInstance()->submit(vboost::make_shared<Request>(std::move(args)...),
                                                   Request::makeRetryPolicy());
}

} // namespace

void sendReview(Review review, ReviewCaller caller)
{
    submit<AddReviewRequest>(std::move(review), std::move(caller));
}

void getReview(std::string oid, std::string utcOffset, ReviewCaller caller)
{
    submit<GetReviewRequest>(std::move(oid), std::move(utcOffset), std::move(caller));
}

void getReviews(std::string oid, unsigned pageNumber, unsigned pageSize, std::string utcOffset, ReviewCaller caller)
{
    submit<ListReviewsRequest>(std::move(oid), pageNumber, pageSize, std::move(utcOffset), std::move(caller));
}

void deleteReview(std::string reviewId, ReviewCaller caller)
{
    submit<DeleteReviewRequest>(std::move(reviewId), std::move(caller));
}

void voteForReview(Review review, VoteForReviewRequest::Action action, ReviewCaller caller)
{
    // The vote id is tested before the review is moved from. Otherwise onError() runs inside this
    // call, before voteForReview() returns.
    if (review.voteId)
        submit<VoteForReviewRequest>(std::move(review), action, std::move(caller));
    else if (const auto handler = caller.handler.lock())
        handler->onError(caller.userData);
}

} // namespace GeoSearch::ReviewController
