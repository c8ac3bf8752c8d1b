/*
 * Checks which entry a full cache of three gives up, and that shrinking it follows the same order.
 */
#include "common/src/util/FifoCache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FifoCache, EvictsWhatWasLeastRecentlyStoredOrFound)
{
    Util::FifoCache<int, std::string, std::hash<int>, std::equal_to<>, 3> cache;
    cache.put(1, "one");
    cache.put(2, "two");
    cache.put(3, "three");
    EXPECT_EQ(cache.get(1), "one");
    cache.put(2, "replaced");
    EXPECT_EQ(cache.size(), 3U);

    // Finding 1 and replacing 2 made both newer than 3, so 3 goes first and 1 is next.
    cache.put(4, "four");
    EXPECT_EQ(cache.get(3), std::nullopt);
    cache.shrinkTo(2);
    EXPECT_EQ(cache.get(1), std::nullopt);
    EXPECT_EQ(cache.get(2), "replaced");
    EXPECT_EQ(cache.get(4), "four");
}

} // namespace
