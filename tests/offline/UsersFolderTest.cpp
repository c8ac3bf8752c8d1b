/*
 * Puts archives and other files into the user's folder on the removable mount point and checks
 * what the manager takes, sends home or leaves alone. An import moves the archive out of that
 * folder, and erasing the job brings it back by way of "usercache/" under the download base. The
 * tests wait for both ends of that way, the folder's names and an empty "usercache/", before they
 * compare bytes. Two wrappers around the mounted file system step into this path: one drops a
 * rival file in just before a rename, the other counts opens. A restart stands for a new process
 * on the same storage.
 */
#include "offline/Housekeeping.h"
#include "pal/fs/PosixFileSystem.h"
#include "tests/offline/OfflineTest.h"
#include "tests/support/FailingSystemCalls.h"
#include "tests/support/ForwardingFileSystem.h"
#include "tests/support/LogCapture.h"

#include <sys/syscall.h>

#include <cerrno>
#include <mutex>

namespace CacheDownload {
namespace {

using namespace std::string_literals;
using Testing::ForwardingFileSystem;
using testing::IsEmpty;

using UsersFolder = OfflineTest;

// The trailing slash lets a name be appended directly. As this is a plain pointer, one operand of
// each + has to be a std::string, hence the s suffix on the literals.
constexpr const char* INBOX = "/removable/inbox/";

/// Has the user put a file of a name into a folder at the instant when a rename would give the name to another.
class UserTakesTheNameAtTheRename final : public ForwardingFileSystem {
public:
    // The first path is what the wrapped mount is asked for, without "/removable"; the second is
    // where the same file lies on the host. Writing through the host path keeps the user's file
    // out of the file system under test.
    UserTakesTheNameAtTheRename(PALMountPoint point, std::string innerPath, std::filesystem::path real,
                                std::string bytes)
        : ForwardingFileSystem(point)
        , innerPath_(std::move(innerPath))
        , real_(std::move(real))
        , bytes_(std::move(bytes))
    {}

    // The user's file is in place before the rename goes on, so a rename that replaces its target
    // would destroy "mine", and the test would notice.
    int fsRename(Path from, Path to) override
    {
        takeTheName(to);
        return ForwardingFileSystem::fsRename(from, to);
    }

    int fsRenameNoReplace(Path from, Path to) override
    {
        takeTheName(to);
        return ForwardingFileSystem::fsRenameNoReplace(from, to);
    }

private:
    // The path is compared first, so renames to other names do not use up the one shot. After it,
    // a retry under the same name meets the file already there instead of having it written anew.
    void takeTheName(Path to)
    {
        if (to == innerPath_ && !done_.exchange(true))
            Testing::writeFile(real_, bytes_);
    }

    std::string innerPath_;
    std::filesystem::path real_;
    std::string bytes_;
    std::atomic<bool> done_ = false;
};

/// Counts how often each file is opened.
class CountsOpens final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    // Counts the attempt, whether or not the open succeeds. The lock ends before the call is
    // forwarded, so that a slow open does not hold up other threads.
    std::unique_ptr<KDFile> fsOpenFile(Path path, const char* mode) override
    {
        {
            const std::lock_guard lock(mutex_);
            ++opens_[path];
        }
        return ForwardingFileSystem::fsOpenFile(path, mode);
    }

    // Looks the path up without inserting it, and gives 0 for a file that was not opened. The path
    // is the one inside the mount, such as "/inbox/notes.zip".
    [[nodiscard]] int opensOf(const std::string& innerPath) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = opens_.find(innerPath);
        return found == opens_.end() ? 0 : found->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, int> opens_;
};

// Counts occurrences that do not overlap: "aa" is in "aaaa" twice. The part must not be empty, or
// the search would stay where it is and not end.
long timesIn(const std::string& text, const std::string& part)
{
    long times = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++times;
    return times;
}

/// Has the manager import the archive under that name from the user's folder, and waits until it is extracted.
bool importUntilExtracted(OfflineTest& test, const std::string& name, const std::string& bytes)
{
    // The archive has to be there before the manager looks. Applying stays switched off after the
    // return too, so the job still holds the archive when a test erases it.
    Testing::writeFile(test.real(INBOX + name), bytes);
    test.applies = false;
    test.manager->grabUserCaches();
    return test.runUntilEvent(Event::EXTRACTION_FINISHED);
}

TEST_F(UsersFolder, AFileThatTheUserPutsInAtTheRenameHomeStaysAndTheArchiveTakesTheNextFreeName)
{
    const std::string bytes = package().finish();
    // The whole sequence is a lambda so that it can run once with the system calls as they are and
    // once with some of them failing.
    const auto comesHomeBesideTheUsersFile = [&] {
        // Across mount points the archive comes home as a copy, and on one it is renamed from where it waits.
        for (const std::string& downloads : {"/data/downloads/"s, "/removable/downloads/"s}) {
            SCOPED_TRACE(downloads);
            config->downloads = downloads;
            restart();
            std::filesystem::remove_all(real(INBOX));
            ASSERT_TRUE(importUntilExtracted(*this, "town.zip", bytes));

            // Mounted between the import and the erasing, so that the way home is what meets the
            // rival file. Both download bases end at the same target on the removable mount, so
            // one wrapper serves both rounds.
            const auto user = ForwardingFileSystem::mount<UserTakesTheNameAtTheRename>(
                PALMountPoint::REMOVABLE, "/inbox/town.zip", real(INBOX + "town.zip"s), "mine");
            manager->eraseJob(ID);
            // "town (2).zip" comes first because a space sorts before a dot. An empty "usercache/"
            // shows that the archive has not been left behind as a second copy.
            EXPECT_TRUE(runUntil([&] {
                return namesIn(INBOX) == std::vector{"town (2).zip"s, "town.zip"s} &&
                       namesIn(downloads + "usercache/").empty();
            })) << testing::PrintToString(namesIn(INBOX));
            user->unmount();
            EXPECT_EQ(Testing::readFile(real(INBOX + "town.zip"s)), "mine");
            // Compared inside EXPECT_TRUE so that a failure does not print the whole archive.
            EXPECT_TRUE(Testing::readFile(real(INBOX + "town (2).zip"s)) == bytes);
        }
    };
    // This round has to come first, because the calls start to fail in this process with the next
    // statement.
    comesHomeBesideTheUsersFile();

    // The same on a medium without links, under a kernel without the rename that refuses a taken name.
    ASSERT_TRUE(Testing::failInThisProcess({{SYS_renameat2, ENOSYS}, {SYS_linkat, EPERM}, {SYS_link, EPERM}}));
    SCOPED_TRACE("without links or the refusing rename");
    comesHomeBesideTheUsersFile();
}

TEST_F(UsersFolder, ANameUpToTheLimitComesHomeUnderItsOwnNameAndALongerOneIsLeftUnreadAndReportedOnce)
{
    const std::string bytes = package().finish();
    // The bytes that the longest real path leaves for a file name in the user's folder. A name of
    // exactly this length still has to work, and one byte more must not.
    const std::size_t room = POSIXFileSystem::MAX_REAL_PATH_BYTES - real(INBOX).string().size();
    // Gives a name of exactly the asked length, of which ".zip" takes 4. A length below 4 would
    // wrap around.
    const auto nameOf = [](std::size_t length) { return std::string(length - 4, 'n') + ".zip"; };
    for (const std::size_t length : {room - 17, room - 16, room}) {
        SCOPED_TRACE(length);
        const std::string name = nameOf(length);
        ASSERT_TRUE(importUntilExtracted(*this, name, bytes));
        // The import has moved the file away, so the name seen later can come just from the
        // return.
        EXPECT_THAT(namesIn(INBOX), IsEmpty());
        manager->eraseJob(ID);
        EXPECT_TRUE(runUntil([&] {
            return namesIn(INBOX) == std::vector{name} && namesIn(config->downloads + "usercache/").empty();
        })) << testing::PrintToString(namesIn(INBOX));
        EXPECT_TRUE(Testing::readFile(real(INBOX + name)) == bytes);
        std::filesystem::remove(real(INBOX + name));
    }

    // Too long for the user's folder, and too long for where the archive would wait on a deeper download base.
    const struct {
        std::string name;
        std::string downloads;
    } left[] = {{nameOf(room + 1), config->downloads}, {nameOf(room), "/data/" + std::string(40, 'd') + "/"}};
    for (const auto& [name, downloads] : left) {
        SCOPED_TRACE(name.size());
        config->downloads = downloads;
        restart();
        Testing::writeFile(real(INBOX + name), bytes);
        const Testing::LogCapture log;
        // Three looks by one process must add up to one line in the log, so the refusal has to be
        // remembered between them.
        for (int look = 0; look < 3; ++look) {
            manager->grabUserCaches();
            EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
        }
        EXPECT_EQ(timesIn(log.text(), name), 1) << log.text();
        EXPECT_TRUE(Testing::readFile(real(INBOX + name)) == bytes);
        std::filesystem::remove(real(INBOX + name));
    }
}

TEST_F(UsersFolder, FilesThatAreNotMapsStayAsTheyAreAreReadAndReportedOnceAndOneThatBecomesAMapIsTaken)
{
    // In turn: a zip with no map description, bytes that are no zip, no bytes at all, and a zip
    // that holds the description and nothing else.
    const Files notMaps = {
        {"photos.zip", PackageWriter().add("beach.jpg", Testing::noise(3'000)).finish()},
        {"notes.zip", "shopping: bread, milk"},
        {"empty.zip", ""},
        {"nomap.zip", PackageWriter().add("mapinfo.xml", "<map id='12'><version>7</version></map>").finish()},
    };
    for (const auto& [name, bytes] : notMaps)
        Testing::writeFile(real(INBOX + name), bytes);
    const auto unchanged = [&] {
        EXPECT_EQ(filesUnder(INBOX), notMaps);
        EXPECT_THAT(manager->getActiveJobs(), IsEmpty());
        EXPECT_TRUE(manager->getMapList().maps.empty());
    };

    const Testing::LogCapture log;
    // The files were written before this through the real path, so the counts hold just what the
    // manager opens.
    const auto opens = ForwardingFileSystem::mount<CountsOpens>(PALMountPoint::REMOVABLE);
    // The counter and the log outlive the restart and add up over both lives: after three looks in
    // life 1 each file stands at 1, after three more in life 2 at 2.
    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE(life);
        for (int look = 0; look < 3; ++look) {
            manager->grabUserCaches();
            unchanged();
        }
        for (const auto& [name, bytes] : notMaps) {
            // A new process reads each once more, and says again why it stays.
            EXPECT_EQ(opens->opensOf("/inbox/" + name), life) << name;
            EXPECT_EQ(timesIn(log.text(), INBOX + name), life) << name << '\n' << log.text();
        }
        restart();
        unchanged();
    }
    opens->unmount();

    // The loop ended with a restart, so a third process takes this look. The new bytes under the
    // old name must be judged for themselves.
    Testing::writeFile(real(INBOX + "notes.zip"s), package().finish());
    manager->grabUserCaches();
    expectInstallation();
    Files others = notMaps;
    others.erase("notes.zip");
    EXPECT_EQ(filesUnder(INBOX), others);
}

TEST_F(UsersFolder, AWaitingArchiveIsDeletedOnlyForTheSameBytesAtHomeUnderItsNameOrANumberedOne)
{
    const std::string bytes = package().finish();
    const std::string sameSize = Testing::withOneByteChanged(bytes);
    struct Case {
        const char* what;
        Files before; ///< In the user's folder while the archive waits to come home.
        Files after;
    };
    // In the last case town.zip is taken by "mine" and "town (2).zip" differs from the archive in
    // one byte, so neither counts as the archive at home and it becomes "town (3).zip". In the
    // second, number 2 has the same bytes, so the waiting copy goes and nothing new is written.
    const Case cases[] = {
        {"another file of the archive's size under its name",
         {{"town.zip", sameSize}},
         {{"town.zip", sameSize}, {"town (2).zip", bytes}}},
        {"the archive at home under a numbered name",
         {{"town.zip", "mine"}, {"town (2).zip", bytes}},
         {{"town.zip", "mine"}, {"town (2).zip", bytes}}},
        {"another file of its size under a numbered name",
         {{"town.zip", "mine"}, {"town (2).zip", sameSize}},
         {{"town.zip", "mine"}, {"town (2).zip", sameSize}, {"town (3).zip", bytes}}},
    };
    const std::string waiting = config->downloads + "usercache/";
    for (const auto& [what, before, after] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(real(INBOX));
        for (const auto& [name, content] : before)
            Testing::writeFile(real(INBOX + name), content);
        // As a process killed on the way home leaves it.
        Testing::writeFile(real(waiting + "town.zip"), bytes);
        // Nothing asks the manager to look into the folder here: the new process has to find the
        // waiting archive by itself.
        restart();
        EXPECT_TRUE(runUntil([&] { return namesIn(waiting).empty(); }));
        EXPECT_TRUE(filesUnder(INBOX) == after) << testing::PrintToString(namesIn(INBOX));
    }
}

} // namespace
} // namespace CacheDownload
