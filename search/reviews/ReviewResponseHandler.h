#pragma once

#include "pal/vboost/vboost.h"
#include "search/reviews/Review.h"

namespace GeoSearch {

/// Gets exactly one call for each review request, on the thread that made it.
class ReviewResponseHandler {
public:
    /// The base of whatever a caller wants back with the answer.
    class UserData {
    public:
        virtual ~UserData() = default;
    };

    using UserDataPtr = vboost::shared_ptr<UserData>;

    virtual ~ReviewResponseHandler() = default;

    virtual void onError(const UserDataPtr& userData) = 0;
    virtual void onHandled(const UserDataPtr& userData) = 0;
    virtual void onWillBeHandled(const UserDataPtr& userData) = 0;
    virtual void onAlreadyReviewed(const UserDataPtr& userData) = 0;
    virtual void onReviewObtained(const Review& review, const UserDataPtr& userData) = 0;
    virtual void onReviewsObtained(const std::vector<Review>& page, unsigned totalItemsCount, unsigned totalPagesCount,
                                   const UserDataPtr& userData) = 0;
    virtual void onEmptyReviewList(const UserDataPtr& userData) = 0;
    virtual void onInvalidToken(const UserDataPtr& userData) = 0;
    virtual void onBlockedAccount(const UserDataPtr& userData) = 0;
};

/// Who makes a review request, and who hears of its end. A handler that is gone by then hears nothing.
struct ReviewCaller {
    vboost::weak_ptr<ReviewResponseHandler> handler;
    std::optional<std::string> oauthToken;
    ReviewResponseHandler::UserDataPtr userData;
};

} // namespace GeoSearch
