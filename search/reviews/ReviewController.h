#pragma once

#include "search/reviews/ReviewRequests.h"

/// Each call makes one request, which is never retried. Any number may run at once, and nothing orders their ends.
namespace GeoSearch::ReviewController {

/// A review that has an id replaces the stored one.
void sendReview(Review review, ReviewCaller caller);

/// The caller's own review of an organisation. `utcOffset` may be empty.
void getReview(std::string oid, std::string utcOffset, ReviewCaller caller);
void getReviews(std::string oid, unsigned pageNumber, unsigned pageSize, std::string utcOffset, ReviewCaller caller);
void deleteReview(std::string reviewId, ReviewCaller caller);

/// For a review without a vote id, nothing is sent and the error is reported at once.
void voteForReview(Review review, VoteForReviewRequest::Action action, ReviewCaller caller);

} // namespace GeoSearch::ReviewController
