/*
 * Runs GeoSearcher and ReverseGeoCoder against a scripted service and checks both the requests
 * they send and the calls they make back. A test starts a search, waits in nextCall until the
 * handler has been called, and then looks at the last request or at the result that was kept.
 * Faults set with service.script stand for a failing or silent server. Tests about waiting stop
 * the clock first and move it with advance.
 */
#include "search/GeoSearcher.h"

#include "common/src/location/LocationManager.h"
#include "common/src/math/CoordConversion.h"
#include "search/ReverseGeoCoder.h"
#include "tests/search/Fixtures.h"
#include "tests/support/online/OnlineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace GeoSearch;
using namespace std::chrono_literals;
using Testing::Fault;

constexpr const char* SEARCH = "search/searchnearby";
constexpr const char* OBJECT_INFO = "search/searchobjectinfo";
constexpr const char* GEOCODE = "search/geocode";

struct Layer : LayerRequestStringProvider {
    [[nodiscard]] std::string getLayerRequestString() const override { return "sat,skl"; }
};

// Lives as long as the program, so the pointer handed to searches that finish later stays valid.
const Layer LAYER;

/// Writes down every call.
struct Handler : GeoSearchResultHandler, ReverseGeoCodeResultHandler {
    void onError(int code) override { calls.push_back("error " + std::to_string(code)); }
    void onError() override { calls.emplace_back("error"); }
    void onAddressNotFound() override { calls.emplace_back("not found"); }

    void onAddressFound(vboost::shared_ptr<const Annotation::AddressAnnotation> address) override
    {
        calls.push_back(address->getKind());
    }

    // The numbers are those held before this reply was merged, organisations first: "after 0+20"
    // means that 20 addresses were there already.
    void handleSearchResult(vboost::shared_ptr<const GeoSearchResult> latest, unsigned organizationsBefore,
                            unsigned addressesBefore) override
    {
        result = std::move(latest);
        calls.push_back("after " + std::to_string(organizationsBefore) + '+' + std::to_string(addressesBefore));
    }

    std::vector<std::string> calls;
    vboost::shared_ptr<const GeoSearchResult> result;
};

class Search : public Testing::OnlineTest {
protected:
    Search() { searcher_.setResultHandler(handler_); }

    // Waits for a call, insists that it is the only one, and empties the list for the next search.
    // Without a call it fails and returns "none".
    std::string nextCall()
    {
        const bool called = runUntil([&] { return !handler_->calls.empty(); });
        EXPECT_EQ(handler_->calls.size(), 1u);
        return called ? std::exchange(handler_->calls, {})[0] : "none";
    }

    // At least one request must have reached the path, because back() on an empty list is
    // undefined.
    Testing::SeenRequest last(const char* path = SEARCH) { return service.requests(path).back(); }

    /// The query of the last request, without the values that depend on rounding or on the phone.
    std::string lastQuery(const char* path = SEARCH)
    {
        const Testing::SeenRequest request = last(path);
        std::string query;
        for (const std::string& name : request.parameterNames) {
            // Parameters that vary are listed by name alone, as are those sent without a value. A
            // query thus reads like "ll zoom=15 org", where the position is hidden and "org" has
            // no value.
            const bool varies = name.ends_with("_lat") || name.ends_with("_lon") || name == "ll" || name == "my_pos" ||
                                name == "uuid" || name == "lang";
            const bool bare = request.target.find(name + '=') == std::string::npos;
            query += (query.empty() ? "" : " ") + name + (varies || bare ? "" : '=' + request.parameter(name));
        }
        return query;
    }

    const GeoSearchContext context_{.point = CoordConversion::toXY({52, 20}),
                                    .topLeft = CoordConversion::toXY({52.01F, 19.98F}),
                                    .bottomRight = CoordConversion::toXY({51.99F, 20.02F}),
                                    .zoom = 15};
    const vboost::shared_ptr<Handler> handler_ = vboost::make_shared<Handler>();
    GeoSearcher searcher_{&LAYER};
};

TEST_F(Search, EachKindOfSearchHasItsForm)
{
    const std::string tail = " advert ver=5 utf=1 gzip prefix=0 lang uuid layer=sat,skl";

    searcher_.searchWithQueryAndContext("\xD1\x8F & co", context_);
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_EQ(lastQuery(), "what=\xD1\x8F & co tl_lat tl_lon br_lat br_lon showpoint=1 zoom=15 results=20 org "
                           "oresults=20 oskip=0 sort=uniform skip=0" +
                               tail);
    EXPECT_NEAR(std::stod(last().parameter("tl_lat")), 52.01, 1e-4);
    EXPECT_NEAR(std::stod(last().parameter("br_lon")), 20.02, 1e-4);

    searcher_.searchNearbyOrganizationsWithContext(context_);
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_EQ(lastQuery(), "ll zoom=15 results=20 org oresults=20 oskip=0 sort=uniform skip=0" + tail);
    // Held here because the next search replaces the handler's result, and the details fetched by
    // id are compared with it below.
    const auto nearest = handler_->result->organizations.at(0);

    searcher_.searchStreetBuildings("High Street", context_);
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_EQ(lastQuery(), "what=High Street ll zoom=15 results=1000 gethouses sort=uniform skip=0" + tail);
    EXPECT_GT(handler_->result->addresses.at(0)->getHouses()->houses.size(), 10u);

    searcher_.searchByOid(nearest->getId(), "", context_, {});
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_EQ(lastQuery(OBJECT_INFO), "ver=5 oid=" + nearest->getId() +
                                          " tl_lat tl_lon br_lat br_lon zoom=15 lang uuid utf=1 gzip layer=sat,skl");
    EXPECT_EQ(recordOf(*handler_->result->organizations.at(0)), recordOf(*nearest));
}

TEST_F(Search, OutsideValuesAddNoParameter)
{
    GeoSearchContext context = context_;
    context.hasAppleParams = true;
    context.appleLang = "en&a=1";
    context.appleCtx = "x#y";
    searcher_.searchByOid("1&b=2", "cafe", context, {});
    EXPECT_EQ(nextCall(), "after 0+0");
    // The ampersand and the hash sign are escaped, so neither can start a new parameter or end the
    // query; the equals sign may stay.
    EXPECT_THAT(last().target, testing::EndsWith("&applelang=en%26a=1&applectx=x%23y&oid=1%26b=2&layer=sat,skl"));
}

TEST_F(Search, TheOwnPositionIsSentOnceThereIsAFix)
{
    auto* locations = Location::LocationManager::getInstance();
    locations->resume();
    searcher_.searchNearbyOrganizationsWithContext(context_);
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_THAT(lastQuery(), testing::StartsWith("ll zoom"));

    // The numbers sent are whole and cut off, not rounded: accuracy 25.5 becomes 25 and direction
    // 90.5 becomes 90. The speed changes its unit, 10.1 * 3.6 = 36.36, and is sent as 36.
    Testing::callHost("phone/Gps", "report", "(DDDDD)V", 52.0, 20.0, 10.1, 90.5, 25.5);
    ASSERT_TRUE(runUntil([&] { return locations->getLastLocation().speed > 0; }));
    searcher_.searchNearbyOrganizationsWithContext(context_);
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_THAT(lastQuery(), testing::StartsWith("ll my_pos my_pos_accuracy=25 my_dir=90 my_speed=36 zoom"));
}

TEST_F(Search, PagesAreMergedAndAFailedOneCanBeAskedForAgain)
{
    searcher_.searchAddressesWithQuery("High Street", context_);
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_TRUE(searcher_.isResultInitial());

    // Twenty addresses are held and ten are asked for from the 15th on, so five of them are known
    // already. The merge leaves 25, the number that the next page reports and skips.
    searcher_.searchAdditionalResults("High Street", context_, GSM_ADDRESSES, {.skipAddresses = 15, .resultCount = 10});
    EXPECT_EQ(nextCall(), "after 0+20");
    EXPECT_THAT(lastQuery(), testing::HasSubstr("br_lon zoom=15 results=10 reask=1 sort=uniform skip=15"));
    EXPECT_FALSE(searcher_.isResultInitial());

    // The last fault is well-formed XML with status 200 but no search reply. After each failure
    // the next fetch must still be possible.
    for (const Fault& fault : {Fault::status(503), Fault::garbage(), Fault::cutBody(100), Fault::reply(200, "<a/>")}) {
        service.script(SEARCH, fault, 1);
        searcher_.fetchAdditionalResults();
        EXPECT_EQ(nextCall(), "error 1");
    }
    searcher_.fetchAdditionalResults();
    EXPECT_EQ(nextCall(), "after 0+25");
    EXPECT_EQ(last().parameter("skip"), "25");
    // The first search, the extra page, four failures and the final fetch make 7.
    EXPECT_EQ(service.requestCount(SEARCH), 7) << "nothing is retried";

    const GeoSearchResult& result = *handler_->result;
    EXPECT_EQ(std::ssize(result.addresses), result.addressesFound - result.addressesLeft);
    EXPECT_TRUE(result.showPoint);
}

TEST_F(Search, WithoutAnEarlierSearchThereIsNothingToGoOnFrom)
{
    // Neither of these has what it needs, an earlier search or a context, so both report an error
    // without sending a request; the count of 2 at the end confirms it.
    searcher_.fetchAdditionalResults();
    EXPECT_EQ(nextCall(), "error 1");
    searcher_.searchWithQuery("cafe");
    EXPECT_EQ(nextCall(), "error 1");

    service.script(SEARCH, Fault::status(500), 1);
    searcher_.searchOrganizationsWithQuery("cafe", context_);
    EXPECT_EQ(nextCall(), "error 1");
    // The failed first search is remembered, so asking for more repeats it from the start.
    searcher_.fetchAdditionalResults();
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_EQ(service.requestCount(SEARCH), 2);
}

TEST_F(Search, ASearchThatWasReplacedOrClearedIsNotReported)
{
    const Fault stall = Fault::stall();
    service.script(SEARCH, stall, 2);
    searcher_.searchWithQueryAndContext("cafe", context_);
    ASSERT_TRUE(runUntilRequests(SEARCH, 1));
    // No context is passed here, as the one from the search before is used again. This replaces
    // the first request, and clearing drops the second; both are answered only after the release,
    // when nobody may hear of them.
    searcher_.searchWithQuery("bank");
    ASSERT_TRUE(runUntilRequests(SEARCH, 2));
    searcher_.clearSearchResults();
    EXPECT_EQ(searcher_.getGeoSearchMode(), GSM_NONE);
    stall.release();

    searcher_.searchWithQueryAndContext("hotel", context_);
    EXPECT_EQ(nextCall(), "after 0+0");
    EXPECT_THAT(handler_->result->categories, testing::ElementsAre("Hotel"));
    // Longer than the 31 seconds after which a silent search fails, so a forgotten timeout would
    // show up as an extra call.
    advance(40s);
    EXPECT_THAT(handler_->calls, testing::IsEmpty());
}

TEST_F(Search, ASilentServerEndsTheSearchAfter31Seconds)
{
    stopClock();
    service.script(SEARCH, Fault::stall());
    searcher_.searchWithQueryAndContext("cafe", context_);
    ASSERT_TRUE(runUntilRequests(SEARCH, 1));
    advance(31s);
    EXPECT_THAT(handler_->calls, testing::ElementsAre("error 1"));
}

TEST_F(Search, ReverseGeocodingIsRetriedAndReportsTheFirstAddress)
{
    stopClock();
    const Pal::Nanoseconds start = Pal::now();
    service.script(GEOCODE, Fault::status(503), 2);
    ReverseGeoCoder::searchAddress({52, 20}, &LAYER, handler_);
    // The clock stands still, so the pause before a retry would never end without these small
    // advances. They stop once the third request is out, and from then on the loop just waits for
    // its answer.
    ASSERT_TRUE(runUntil([&] {
        if (service.requestCount(GEOCODE) < 3)
            advance(10ms);
        return !handler_->calls.empty();
    }));
    EXPECT_EQ(nextCall(), "house");
    EXPECT_EQ(service.requestCount(GEOCODE), 3);
    // Two failures mean two pauses of a second each.
    EXPECT_GE(Pal::now() - start, 2s) << "a second between attempts";
    EXPECT_EQ(lastQuery(GEOCODE), "uuid ll ver=5 gzip lang layer=sat,skl");
    EXPECT_EQ(last(GEOCODE).parameter("ll"), "52.000000,20.000000");

    service.answer(GEOCODE, "<result><organizations><object ll='1,2'/></organizations></result>");
    ReverseGeoCoder::searchAddress({52, 20}, &LAYER, handler_);
    EXPECT_EQ(nextCall(), "not found");

    // The reply now refers to a source that it does not define. That fails the parse as a whole,
    // which is reported as an error and not as "not found".
    service.answer(GEOCODE, replaced(fullSearchReply(), "#s", "#unknown"));
    ReverseGeoCoder::searchAddress({52, 20}, &LAYER, handler_);
    EXPECT_EQ(nextCall(), "error");
}

} // namespace
