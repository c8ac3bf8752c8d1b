/*
 * Covers how a MapObject hashes, announces and compares itself. The listeners count their calls,
 * so a test can tell how many announcements a bracket of beginUpdate and endUpdate gave, and
 * equality is tried on pairs that differ in key, name or position.
 */
#include "search/cards/MapObject.h"

#include <gtest/gtest.h>

namespace {

using Orvik::MapObject;

struct Counter : Orvik::MapObjectListener {
    void onMapObjectChanged(MapObject&) override { ++calls; }
    int calls = 0;
};

TEST(MapObject, TheHashCoversPositionIconAndFields)
{
    MapObject object({0, 0});
    object.setTitle("no part of it");
    EXPECT_EQ(object.getHash(), 0xA56EE68Cu);
    object.setPos({100, 200});
    object.addField(MapObject::FIELD_ID, "42");
    EXPECT_EQ(object.getHash(), 0xF93061ADu);
    object.setIconId(3);
    EXPECT_NE(object.getHash(), 0xF93061ADu);
}

TEST(MapObject, ABracketIsAnnouncedOnceAndOnlyIfSomethingVisibleChanged)
{
    MapObject object({0, 0});
    const auto listener = vboost::make_shared<Counter>();
    object.addListener(vboost::make_shared<Counter>());
    object.addListener(listener);

    object.beginUpdate();
    // A new zoom id alone is no visible change, so this bracket leaves the count at 0.
    object.setZoomId(3);
    object.endUpdate();
    EXPECT_EQ(listener->calls, 0);

    object.beginUpdate();
    object.beginUpdate();
    object.setTitle("a");
    object.addField(MapObject::FIELD_URL, "b");
    EXPECT_EQ(listener->calls, 0);
    object.endUpdate();
    object.endUpdate();
    EXPECT_EQ(listener->calls, 1);

    // A flush announces even though nothing changed since the last bracket, which takes the count
    // from 1 to 2.
    object.flush();
    EXPECT_EQ(listener->calls, 2);
}

TEST(MapObject, UniqueKeysDecideEqualityWhenBothHaveOne)
{
    const auto object = [](int x, const char* key, const char* name) {
        auto made = vboost::make_shared<MapObject>(Vertex2i(x, 0));
        made->addField(MapObject::FIELD_UNIQUE_KEY, key);
        made->addField(MapObject::FIELD_NAME, name);
        return made;
    };
    EXPECT_TRUE(*object(1, "k", "a") == *object(2, "k", "b"));
    EXPECT_FALSE(*object(1, "k", "a") == *object(1, "l", "a"));
    // Once a key is empty, position and name decide instead.
    EXPECT_TRUE(*object(1, "k", "a") == *object(1, "", "a"));
    EXPECT_FALSE(*object(1, "k", "a") == *object(1, "", "b"));
    EXPECT_FALSE(*object(1, "", "a") == *object(2, "", "a"));
}

} // namespace
