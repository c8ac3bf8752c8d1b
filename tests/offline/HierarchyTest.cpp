/*
 * Checks how map lists, stored state, installed records and job folder names are read, and the
 * exact bytes a list is written in. One helper parses a small XML list, and the other puts its map
 * into a record with a name count of the caller's choice. The tests compare whole values, then cut
 * or falsify the bytes and see what is dropped.
 */
#include "common/src/io/Collections.h"
#include "common/src/io/MemoryStreams.h"
#include "offline/InstalledMapListUtils.h"
#include "offline/MapListRequest.h"
#include "offline/StoredState.h"

#include <gmock/gmock.h>

namespace CacheDownload {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

Hierarchy::MapList sampleList()
{
    // Numbers end at the first character that does not belong: 7b gives version 7, and 5000000000k
    // gives 5,000,000,000 despite its leading space.
    return MapListRequest::parse(IO::asBytes(R"(<maplist><map id="12">
        <layer>map</layer><center>37.5 55.25</center><title>T</title><version>7b</version><versionname>V</versionname>
        <datasource id="5"><downloadsize>x1</downloadsize></datasource><datasource id="6"/>
        <datasources>
            <datasource id="3" default="1"><url>u</url><downloadsize> 5000000000k</downloadsize><size>9</size></datasource>
        </datasources></map></maplist>)"))
        .value();
}

IO::Bytes recordOf(int count, const std::vector<std::string>& names)
{
    IO::ByteArrayOutputStream out;
    out.writeBytes(IO::asBytes("IMLI"));
    sampleList().maps[0].writeToStream(out);
    // The count is written as given, so a record can promise more names than follow.
    out.writeInt(count);
    for (const std::string& name : names)
        out.writeString(name);
    return out.takeBytes();
}

TEST(MapList, ReadsNestedSourcesThenTheFirstDirectOne)
{
    // Of the direct sources just the first, 5, is taken, after the nested 3. Both get the map's
    // version and version name.
    const Hierarchy::Map expected{
        12,  "map", {37.5, 55.25},
        "T", "",    {{3, 1, "", "", "u", 5'000'000'000, 9, 7, "V"}, {.id = 5, .version = 7, .versionName = "V"}}};
    EXPECT_THAT(sampleList().maps, ElementsAre(expected));
    EXPECT_EQ(MapListRequest::parse(IO::asBytes("<maplist/>")), Hierarchy::MapList());
    EXPECT_EQ(MapListRequest::parse(IO::asBytes("<html/>")), std::nullopt);
}

TEST(MapList, HasItsBinaryLayout)
{
    const Hierarchy::MapList list{{{1, "L", {0, 2}, "T", "S", {{2, 3, "t", "s", "u", 4, 5, 6, "v"}}}}};
    IO::ByteArrayOutputStream out;
    list.writeToStream(out);
    // Integers are little-endian, the two sizes take eight bytes, and a coordinate is a four-byte
    // float: 2 is 00 00 00 40.
    EXPECT_EQ(IO::asText(out.bytes()), "\1\0\0\0"
                                       "\1\0\0\0\1\0\0\0L\0\0\0\0\0\0\0\x40\1\0\0\0T\1\0\0\0S\1\0\0\0"
                                       "\2\0\0\0\3\0\0\0\1\0\0\0t\1\0\0\0s\1\0\0\0u"
                                       "\4\0\0\0\0\0\0\0\5\0\0\0\0\0\0\0\6\0\0\0\1\0\0\0v"s);
}

TEST(ManagerState, CutAtAnyByteLosesTheDateWithTheList)
{
    IO::ByteArrayOutputStream out;
    out.writeString("date");
    sampleList().writeToStream(out);
    EXPECT_EQ(ManagerState::parse(out.bytes()).mapList, sampleList());
    // A date without its list would make the next request ask for changes to a list that is not
    // there.
    for (std::size_t length = 0; length < out.bytes().size(); ++length) {
        const ManagerState state = ManagerState::parse(std::span(out.bytes()).first(length));
        EXPECT_TRUE(state.lastModified.empty() && state.mapList.maps.empty()) << length;
    }
    EXPECT_EQ(ManagerState::parse(IO::asBytes("\1\0\0\0d\xFF\xFF\xFF\xFF"s)).lastModified, "");
}

TEST(InstalledRecord, NamesNothingOutsideTheCacheAndKeepsTheNamesBeforeAnEarlyEnd)
{
    // x/../../y climbs one level above its start, while the dots in a..b belong to a name.
    const auto map = InstalledMapListUtils::parseRecord(recordOf(5, {"1/a..b", "../settings", "", "x/../../y"}));
    EXPECT_THAT(map.value().datasources[0].files, ElementsAre("1/a..b"));
    EXPECT_THAT(InstalledMapListUtils::parseRecord(recordOf(INT_MAX, {"a"})).value().datasources[0].files,
                ElementsAre("a"));
    EXPECT_EQ(InstalledMapListUtils::parseRecord(recordOf(-1, {"a"})), std::nullopt);
}

TEST(RestoredJobState, ANameIsThreeNumbersWithAnySeparators)
{
    RestoredJobState job;
    EXPECT_FALSE(job.parseFileName("12_3"));
    ASSERT_TRUE(job.parseFileName("12-3-7"));
    EXPECT_EQ(std::pair(job.id, job.version), std::pair(JobId{12, 3}, 7));
    // A name without digits is accepted too, and resets the earlier numbers to zero.
    ASSERT_TRUE(job.parseFileName("usercache"));
    EXPECT_EQ(std::pair(job.id, job.version), std::pair(JobId{}, 0));
}

} // namespace
} // namespace CacheDownload
