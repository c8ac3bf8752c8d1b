/*
 * Saves and loads a small state object, and checks that a load gives either a complete saved state
 * or the defaults. Diary adds two fields behind the header that its base class reads and writes,
 * and loaded() turns the result of a fresh load into a short text to compare. The tests cut the
 * file, change its version, move it to the fallback place and make single storage operations fail
 * during a save.
 */
#include "common/src/io/Serializable.h"

#include "tests/support/FaultyStorage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchMounts.h"

#include <gtest/gtest.h>

namespace {

using namespace std::literals;

class Diary final : public Util::Serializable {
public:
    explicit Diary(int version = 5, bool compressed = false) : Serializable("diary", "DIRY", version, compressed) {}

    void reset() override
    {
        // These differ from the initial values 7 and "rain", so a load that resets can be told
        // from one that leaves the object alone.
        day = -1;
        note = "default";
    }

    bool read(IO::InputStream& in) override
    {
        // The base class consumes the header, so it has to come first; the fields then follow in
        // the order in which write() puts them.
        if (!Serializable::read(in))
            return false;
        day = in.readInt();
        in.readString(note);
        // This is also reached when a field was cut off, so load() cannot rely on the result alone
        // to notice a short file.
        return true;
    }

    void write(IO::OutputStream& out) const override
    {
        Serializable::write(out);
        out.writeInt(day);
        out.writeString(note);
    }

    int day = 7;
    std::string note = "rain";
};

class StateFile : public testing::Test, public Testing::ScratchMounts {
protected:
    /// What a new life of the application finds: "7 rain", or "defaults".
    static std::string loaded(Diary diary = Diary())
    {
        const bool found = diary.load();
        const std::string state = std::to_string(diary.day) + ' ' + diary.note;
        // "defaults" needs both a failed load and reset fields. If only one holds, the raw state
        // is returned and the comparison fails visibly.
        return !found && state == "-1 default" ? "defaults" : state;
    }

    const std::filesystem::path live_ = realPath("/data/diary");
};

TEST_F(StateFile, HasItsFrameAndLeavesNoTemporaryFile)
{
    EXPECT_EQ(loaded(), "defaults");
    Diary().save();
    // Twenty bytes: the tag, then version 5, day 7 and text length 4 as little-endian ints, then
    // the text. The sv suffix keeps the zeros inside the literal.
    EXPECT_EQ(Testing::readFile(live_), "DIRY\5\0\0\0\7\0\0\0\4\0\0\0rain"sv);
    EXPECT_FALSE(std::filesystem::exists(realPath("/data/diary.tmp")));
}

TEST_F(StateFile, CutAtAnyByteLoadsTheDefaults)
{
    for (const bool compressed : {false, true}) {
        Diary(5, compressed).save();
        EXPECT_EQ(loaded(Diary(5, compressed)), "7 rain");
        const std::string whole = Testing::readFile(live_);
        EXPECT_EQ(whole.starts_with("\x1F\x8B"), compressed);
        // An uncompressed file cut at 19 still announces four letters but holds three, and must
        // not load as "rai".
        for (size_t length = 0; length < whole.size(); ++length) {
            Testing::writeFile(live_, whole.substr(0, length));
            EXPECT_EQ(loaded(Diary(5, compressed)), "defaults") << "cut at " << length;
        }
    }
}

TEST_F(StateFile, AnOlderVersionIsReadOnlyWhenAskedForAndANewerOneNever)
{
    Diary(5).save();
    EXPECT_EQ(loaded(Diary(6)), "defaults");

    Diary newer(6);
    newer.enableSupportPreviousFormatVersions(true);
    EXPECT_TRUE(newer.load());
    EXPECT_EQ(newer.getReadFormatVersion(), 5);

    Diary older(4);
    older.enableSupportPreviousFormatVersions(true);
    EXPECT_EQ(loaded(older), "defaults");
}

TEST_F(StateFile, TheFallbackServesOnlyWhereNoLiveFileIs)
{
    Diary().save();
    std::filesystem::rename(live_, realPath("/tmp/diary"));
    EXPECT_EQ(loaded(), "7 rain");
    // Only the tag is wrong here. The good copy in /tmp is still there, but a live file that
    // exists, even a bad one, keeps it from being used.
    Testing::writeFile(live_, "JUNK\5\0\0\0\7\0\0\0\0\0\0\0"sv);
    EXPECT_EQ(loaded(), "defaults");
}

TEST_F(StateFile, ASaveThatFailsAtAnyStepLeavesAWholeFile)
{
    Diary later;
    later.note = "sun";
    int savesLost = 0;
    // Each round lets one more storage operation pass before the fault. The loop ends with the
    // first save that finishes before its fault is due.
    for (int passing = 0;; ++passing) {
        Diary().save();
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        storage.failOnce(passing);
        later.save();
        if (!storage.hasFailed())
            break;
        savesLost += loaded() == "7 rain" ? 1 : 0;
        // Old or new content are both acceptable after a fault, but never the loss of both.
        EXPECT_NE(loaded(), "defaults") << "fault " << passing;
        EXPECT_FALSE(std::filesystem::exists(realPath("/data/diary.tmp")));
    }
    EXPECT_EQ(savesLost, 5) << "opening, writing, flushing, closing and renaming";
    EXPECT_EQ(loaded(), "7 sun");
}

TEST_F(StateFile, AFailedSaveIsReportedAndTheNextSaveTriesAgain)
{
    Diary later;
    later.note = "sun";
    int faults = 0;
    for (int passing = 0;; ++passing) {
        ASSERT_TRUE(Diary().save());
        Testing::LogCapture log;
        bool saved = false;
        {
            // The last change of a save is the replacement of the live file by the temporary one.
            Testing::FaultyStorage storage(PALMountPoint::DATA);
            storage.failOnce(passing);
            saved = later.save();
            // Leaving here ends the whole loop, so the round without a fault is not counted.
            // Otherwise the storage object goes out of scope before the same diary is saved again.
            if (!storage.hasFailed())
                break;
        }
        ++faults;
        EXPECT_FALSE(saved) << "fault " << passing;
        EXPECT_TRUE(log.contains("could not replace /data/diary")) << "fault " << passing;
        EXPECT_EQ(loaded(), "7 rain") << "fault " << passing;
        EXPECT_TRUE(later.save()) << "fault " << passing;
        EXPECT_EQ(loaded(), "7 sun") << "fault " << passing;
    }
    EXPECT_EQ(faults, 5) << "opening, writing, flushing, closing and renaming";
}

} // namespace
