/*
 * Plants raw bytes where the settings and user state files belong, has Settings and UserState load
 * them, and compares the bytes that save() writes back. Files go through the ScratchMounts that
 * StateFileTest builds anew for each test, so no test sees what another left. The ObservableValue
 * test works in memory only.
 */
#include "common/src/settings/Settings.h"

#include "common/src/settings/UserState.h"
#include "tests/support/ScratchMounts.h"

#include <gmock/gmock.h>

namespace {

using namespace std::string_literals;

/// Every value differs from its default.
const std::string FILE_BYTES = "STGS\x15\0\0\0"
                               "\0\0\2\0\0\0\1\0\0\0\0"
                               "\3uid"
                               "\7\0\0\0\0\0\x09\0\0\0\0\1"
                               "\5en-GB"
                               "\4host"
                               "\1\1"s;

class StateFileTest : public testing::Test {
protected:
    void plant(std::string_view path, std::string_view bytes) { Testing::writeFile(mounts.realPath(path), bytes); }
    std::string stored(std::string_view path) { return Testing::readFile(mounts.realPath(path)); }

    Testing::ScratchMounts mounts;
};

TEST_F(StateFileTest, SettingsReadAndWriteTheirLayout)
{
    plant("/data/settings", FILE_BYTES);
    Settings settings;
    ASSERT_TRUE(settings.load());
    EXPECT_EQ(settings.nightMode.get(), NightMode::AUTOMATIC);
    EXPECT_EQ(settings.rasterMode.get(), RasterMode::SATELLITE);
    EXPECT_EQ(settings.uuid.get(), "uid");
    EXPECT_EQ(settings.javaNumber.get(), 7);
    EXPECT_EQ(settings.startupHost.get(), "host");
    EXPECT_TRUE(settings.hd.get() && settings.thinRoute.get() && settings.rotation3D.get());

    // Overwritten first, so that the bytes compared below can only come from save().
    plant("/data/settings", "");
    settings.save();
    EXPECT_EQ(stored("/data/settings"), FILE_BYTES);
}

// One byte short, just the last value is missing: load() succeeds and rotation3D is false. At each
// shorter length load() fails, and a language that was already read goes back to ru-RU.
TEST_F(StateFileTest, SettingsCutAnywhereButBeforeTheLastValueGiveTheDefaults)
{
    Settings settings;
    for (std::size_t length = 0; length < FILE_BYTES.size(); ++length) {
        plant("/data/settings", FILE_BYTES.substr(0, length));
        const bool usable = length == FILE_BYTES.size() - 1;
        EXPECT_EQ(settings.load(), usable) << length;
        EXPECT_EQ(settings.language.get(), usable ? "en-GB" : "ru-RU") << length;
        EXPECT_FALSE(settings.rotation3D.get());
    }
}

TEST_F(StateFileTest, AByteWithItsTopBitSetIsFalse)
{
    // Offsets 8 and 9 hold raster and camera2D: 0x80 has the top bit and reads as false, 0x7F
    // reads as true.
    plant("/data/settings", std::string(FILE_BYTES).replace(8, 2, "\x80\x7F"));
    Settings settings;
    ASSERT_TRUE(settings.load());
    EXPECT_FALSE(settings.raster.get());
    EXPECT_TRUE(settings.camera2D.get());
}

// Of the four values set, the second "ab" is no change and the 256 characters are refused, which
// leaves 255 as the longest text taken. The later reset() adds no notice.
TEST(ObservableValue, TellsOfRealChangesAndRefusesTextThatTheFileCannotHold)
{
    struct Listener {
        void onChanged(const std::string& value) { heard.push_back(value); }
        std::vector<std::string> heard;
    } listener;
    Settings settings;
    settings.uuid.addListener(vboost::bind<&Listener::onChanged>(&listener));

    const std::string longest(255, 'x');
    for (const std::string& value : {"ab"s, "ab"s, longest, longest + 'x'})
        settings.uuid.set(value);
    EXPECT_EQ(settings.uuid.get(), longest);
    settings.reset();
    EXPECT_THAT(listener.heard, testing::ElementsAre("ab", longest));
}

struct Owner final : UserStateOwner {
    void resetState() override { value = -1; }
    // A record of 0 is refused, though value already holds it by then.
    bool readState(IO::InputStream& in) override { return (value = in.readInt()) != 0; }
    void writeState(IO::OutputStream& out) const override { out.writeInt(value); }

    int value = 0;
};

TEST_F(StateFileTest, UserStateIsItsLiveOwnersRecordsAllOrNothing)
{
    const auto first = vboost::make_shared<Owner>();
    const auto second = vboost::make_shared<Owner>();
    UserState state;
    state.addOwner(first);
    // This owner dies at the end of the statement, so it gets none of the two records in the file.
    state.addOwner(vboost::make_shared<Owner>());
    state.addOwner(second);

    const std::string whole = "USRS\x16\0\0\0\5\0\0\0\6\0\0\0"s;
    plant("/data/userstate", whole);
    ASSERT_TRUE(state.load());
    EXPECT_EQ(std::pair(first->value, second->value), std::pair(5, 6));
    second->value = 0;
    state.save();
    EXPECT_EQ(stored("/data/userstate"), "USRS\x16\0\0\0\5\0\0\0\0\0\0\0"s);

    // The file now holds 5 and 0. The first owner reads its 5, the second refuses its 0, and the
    // first must be back at -1: a failed load also resets owners that had read their record.
    EXPECT_FALSE(state.load()) << "the second owner refuses its record";
    EXPECT_EQ(first->value, -1);
    plant("/data/userstate", whole.substr(0, whole.size() - 1));
    EXPECT_FALSE(state.load());
    EXPECT_EQ(first->value, -1);
}

} // namespace
