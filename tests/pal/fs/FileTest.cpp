#include "pal/fs/File.h"

#include "pal/fs/PosixFileSystem.h"
#include "pal/fs/PosixFiles.h"
#include "tests/support/AnotherApplication.h"
#include "tests/support/FailingSystemCalls.h"
#include "tests/support/ScratchMounts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

class Files : public testing::Test, public Testing::ScratchMounts {
protected:
    void put(const char* path, std::string_view content) { Testing::writeFile(realPath(path), content); }
    std::string get(const char* path) { return Testing::readFile(realPath(path)); }
};

TEST_F(Files, EachModeCreatesKeepsOrEmptiesTheFile)
{
    const struct {
        const char* mode;
        bool creates;
        bool reads;
        const char* afterWritingX;
    } cases[] = {
        {"r", false, true, "abc"},   {"rw", false, true, "abc"},  {"r+b", false, true, "Xbc"},
        {"rwb", false, true, "Xbc"}, {"rwbc", true, true, "Xbc"}, {"wb", true, false, "X"},
        {"w+", true, true, "X"},     {"a", true, false, "abcX"},  {"a+", true, true, "abcX"},
    };
    for (const auto& [mode, creates, reads, afterWritingX] : cases) {
        SCOPED_TRACE(mode);
        fs::remove(realPath("/data/f"));
        EXPECT_EQ(KDFilePtr(kdFopen("/data/f", mode)) != nullptr, creates);

        put("/data/f", "abc");
        const KDFilePtr file(kdFopen("/data/f", mode));
        ASSERT_TRUE(file);
        kdFwrite("X", 1, 1, file.get());
        EXPECT_EQ(get("/data/f"), afterWritingX);
        kdFseek(file.get(), 0, KD_SEEK_SET);
        char first = 0;
        EXPECT_EQ(kdFread(&first, 1, 1, file.get()) == 1, reads);
        EXPECT_EQ(kdFerror(file.get()), reads ? 0 : KD_EBADF);
    }
    EXPECT_EQ(kdFopen("/data/f", ""), nullptr);
    EXPECT_EQ(kdGetError(), KD_EINVAL);
}

TEST_F(Files, AShortReadGivesWholeItemsAndMarksTheEndUntilASeek)
{
    put("/tmp/f", "12345");
    const KDFilePtr file(kdFopen("/tmp/f", "rb"));
    char buffer[8];
    EXPECT_EQ(kdFread(buffer, 2, 4, file.get()), 2u);
    EXPECT_TRUE(kdFEOF(file.get()));

    constexpr int64_t BEYOND_4_GIB = 5LL << 30;
    EXPECT_EQ(kdFseek(file.get(), BEYOND_4_GIB, KD_SEEK_SET), 0);
    EXPECT_FALSE(kdFEOF(file.get()));
    EXPECT_EQ(kdFtell(file.get()), BEYOND_4_GIB);
}

TEST_F(Files, ReadsAtAnOffsetGiveWhatAReadThereGivesAndLeaveThePosition)
{
    put("/data/f", "0123456789");
    setResourcePackage("0123456789", 3);
    for (const char* path : {"/data/f", "/res/vorlatmaps.pak"}) {
        SCOPED_TRACE(path);
        const KDFilePtr file(kdFopen(path, "rb"));
        ASSERT_TRUE(file);
        char buffer[8] = {};
        ASSERT_EQ(kdFread(buffer, 1, 2, file.get()), 2u);

        EXPECT_EQ(kdFreadAtVRL(buffer, 1, 3, 5, file.get()), 3u);
        EXPECT_EQ(std::string_view(buffer, 3), "567");
        EXPECT_EQ(kdFreadAtVRL(buffer, 2, 4, 7, file.get()), 1u);
        EXPECT_EQ(std::string_view(buffer, 2), "78");
        EXPECT_EQ(kdFreadAtVRL(buffer, 1, 1, 10, file.get()), 0u);

        char second[4] = {};
        const iovec pieces[] = {{buffer, 3}, {second, 0}, {second, 4}};
        EXPECT_EQ(kdFreadvAtVRL(pieces, 3, 1, file.get()), 7u);
        EXPECT_EQ(std::string_view(buffer, 3), "123");
        EXPECT_EQ(std::string_view(second, 4), "4567");
        EXPECT_EQ(kdFreadvAtVRL(pieces, 3, 8, file.get()), 2u);
        EXPECT_EQ(std::string_view(buffer, 2), "89");
        EXPECT_EQ(kdFreadvAtVRL(pieces, 3, 10, file.get()), 0u);

        EXPECT_EQ(kdFtell(file.get()), 2);
        ASSERT_EQ(kdFread(buffer, 1, 2, file.get()), 2u);
        EXPECT_EQ(std::string_view(buffer, 2), "23");
    }

    const KDFilePtr writeOnly(kdFopen("/data/f", "a"));
    char byte = 0;
    EXPECT_EQ(kdFreadAtVRL(&byte, 1, 1, 0, writeOnly.get()), 0u);
    EXPECT_EQ(kdGetError(), KD_EBADF);
    EXPECT_EQ(kdFerror(writeOnly.get()), KD_EBADF);
}

TEST_F(Files, AWriteAtAnOffsetChangesOnlyThoseBytesAndLeavesThePosition)
{
    put("/data/f", "0123456789");
    {
        const KDFilePtr file(kdFopen("/data/f", "r+b"));
        ASSERT_TRUE(file);
        char buffer[2] = {};
        ASSERT_EQ(kdFread(buffer, 1, 2, file.get()), 2u);
        EXPECT_EQ(kdFwriteAtVRL("ab", 2, 1, 5, file.get()), 1u);
        EXPECT_EQ(kdFwriteAtVRL("z", 1, 1, 12, file.get()), 1u);
        EXPECT_EQ(kdFtell(file.get()), 2);
        ASSERT_EQ(kdFread(buffer, 1, 2, file.get()), 2u);
        EXPECT_EQ(std::string_view(buffer, 2), "23");
    }
    EXPECT_EQ(get("/data/f"), std::string("01234ab789\0\0z", 13));

    const KDFilePtr readOnly(kdFopen("/data/f", "rb"));
    EXPECT_EQ(kdFwriteAtVRL("x", 1, 1, 0, readOnly.get()), 0u);
    EXPECT_EQ(get("/data/f").front(), '0');
}

TEST_F(Files, OnlyTheFirstFourCharactersChooseTheMount)
{
    put("/data/f", "abc");
    KDStat stat;
    ASSERT_EQ(kdStat("/dates/f", &stat), 0);
    EXPECT_EQ(stat.size, 3);
    ASSERT_EQ(kdStat("/dat", &stat), 0);
    EXPECT_TRUE(stat.isDirectory());
    EXPECT_GT(kdGetFree("/data"), 0);

    EXPECT_EQ(kdRename("/data/f", "/tmp/f"), -1);
    EXPECT_EQ(kdRename("/data/f", nullptr), -1);
    EXPECT_EQ(kdRename("/data/f", "/dat/g"), 0);
    EXPECT_EQ(kdTruncate("/data/g", 1), 0);
    EXPECT_EQ(get("/data/g"), "a");

    for (const char* path : {"/native/g", "data/g", "/da/g", ""}) {
        EXPECT_EQ(kdFopen(path, "r"), nullptr) << path;
        EXPECT_EQ(kdGetError(), KD_ENOENT) << path;
        EXPECT_EQ(kdStat(path, &stat), -1) << path;
        EXPECT_EQ(kdGetError(), KD_EIO) << path;
    }
}

TEST_F(Files, MkdirAllStopsAtTheLastSlashAndRefusesAnOverlongPath)
{
    EXPECT_EQ(kdMkdirAllVRL("/data/a/b/c"), 0);
    EXPECT_EQ(kdAccess("/data/a/b", KD_W_OK), 0);
    EXPECT_EQ(kdAccess("/data/a/b/c", KD_F_OK), -1);
    EXPECT_EQ(kdMkdirAllVRL("/data/a/b/c/"), 0);

    std::set<std::string> names;
    const KDDirPtr dir(kdOpenDir("/data/a/b"));
    while (const KDDirent* entry = kdReadDir(dir.get()))
        names.insert(entry->d_name);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "c"}));

    EXPECT_EQ(kdMkdirAllVRL(("/data/" + std::string(250, 'x') + "/").c_str()), -1);
    EXPECT_EQ(kdGetError(), KD_ENOENT);
}

TEST_F(Files, ARenameThatMustNotReplaceLeavesATakenNameAsItIsInEveryWayAndOnEveryMount)
{
    // Each way on its own, as a medium that has only that one would take it.
    for (const PalNoReplace way :
         {PalNoReplace::REFUSING_RENAME, PalNoReplace::LINK, PalNoReplace::COPY_INTO_NEW_FILE}) {
        SCOPED_TRACE(static_cast<int>(way));
        put("/data/from", "archive");
        put("/data/taken", "mine");
        const auto rename = [&](const char* from, const char* to) {
            return palRenameNoReplaceAt(AT_FDCWD, realPath(from).c_str(), AT_FDCWD, realPath(to).c_str(), way);
        };
        EXPECT_EQ(rename("/data/from", "/data/taken"), -1);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(get("/data/taken"), "mine");
        EXPECT_EQ(get("/data/from"), "archive");
        ASSERT_EQ(rename("/data/from", "/data/free"), 0);
        EXPECT_EQ(get("/data/free"), "archive");
        EXPECT_FALSE(fs::exists(realPath("/data/from")));
        fs::remove_all(realPath("/data"));
        fs::create_directories(realPath("/data"));
    }

    for (const std::string mount : {"/data", "/removable"}) {
        SCOPED_TRACE(mount);
        const auto path = [&](const char* name) { return mount + name; };
        put(path("/from").c_str(), "archive");
        put(path("/taken").c_str(), "mine");
        fs::create_directory(realPath(path("/folder")));
        Testing::plantLink(realPath(path("/nowhere")), realPath(path("/link")));
        for (const char* taken : {"/taken", "/folder", "/link"}) {
            EXPECT_EQ(kdRenameNoReplaceVRL(path("/from").c_str(), path(taken).c_str()), -1) << taken;
            EXPECT_EQ(kdGetError(), KD_EEXIST) << taken;
        }
        EXPECT_EQ(get(path("/taken").c_str()), "mine");
        EXPECT_TRUE(fs::is_symlink(realPath(path("/link"))));
        EXPECT_EQ(kdRenameNoReplaceVRL(path("/from").c_str(), "/tmp/from"), -1);
        ASSERT_EQ(kdRenameNoReplaceVRL(path("/from").c_str(), path("/folder/moved").c_str()), 0);
        EXPECT_EQ(get(path("/folder/moved").c_str()), "archive");
    }
    EXPECT_EQ(kdRenameNoReplaceVRL("/native/a", "/native/b"), -1);
}

/// Runs the call on a thread of its own, whose kernel answers the calls with their errors.
template <class Call>
void withSystemCallsFailing(const Testing::FailingSystemCalls& failing, Call call)
{
    std::thread([&] {
        ASSERT_TRUE(Testing::failOnThisThread(failing));
        call();
    }).join();
}

TEST_F(Files, ARenameThatMustNotReplaceFallsToTheNextWayWhereTheKernelOrTheMediumLacksOne)
{
    const struct {
        const char* what;
        Testing::FailingSystemCalls failing;
    } media[] = {
        {"a kernel without the refusing rename", {{SYS_renameat2, ENOSYS}}},
        {"a medium that refuses its flag", {{SYS_renameat2, EINVAL}}},
        {"and without links", {{SYS_renameat2, ENOSYS}, {SYS_linkat, EPERM}, {SYS_link, EPERM}}},
        {"and whose links are not supported", {{SYS_renameat2, EINVAL}, {SYS_linkat, EOPNOTSUPP}}},
        {"or whose file has all the links that it can", {{SYS_renameat2, EINVAL}, {SYS_linkat, EMLINK}}},
    };
    for (const auto& [what, failing] : media) {
        SCOPED_TRACE(what);
        put("/data/from", "archive");
        put("/data/taken", "mine");
        const auto rename = [&](const char* from, const char* to) {
            return palRenameNoReplaceAt(AT_FDCWD, realPath(from).c_str(), AT_FDCWD, realPath(to).c_str());
        };
        withSystemCallsFailing(failing, [&] {
            EXPECT_EQ(rename("/data/from", "/data/taken"), -1);
            EXPECT_EQ(errno, EEXIST);
            EXPECT_EQ(rename("/data/from", "/data/free"), 0);
        });
        EXPECT_EQ(get("/data/taken"), "mine");
        EXPECT_EQ(get("/data/free"), "archive");
        EXPECT_FALSE(fs::exists(realPath("/data/from")));
        fs::remove_all(realPath("/data"));
        fs::create_directories(realPath("/data"));
    }
}

TEST_F(Files, WithoutTheRefusingRenameAndLinksAProgramThatOpensTheNameAtOnceKeepsWhatItWritesThere)
{
    const Testing::FailingSystemCalls neither = {{SYS_renameat2, ENOSYS}, {SYS_linkat, EPERM}, {SYS_link, EPERM}};
    const std::string archive(600'000, 'a');
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        put("/data/from", archive);
        const std::string target = realPath("/data/free").string();
        // Another program opens the name without asking for a new file as soon as it is there, as a copy does, and
        // writes once the rename has returned.
        std::atomic<bool> renamed = false;
        std::thread other([&] {
            int descriptor = -1;
            while (descriptor < 0)
                descriptor = open(target.c_str(), O_WRONLY | O_CLOEXEC);
            while (!renamed)
                std::this_thread::yield();
            EXPECT_EQ(write(descriptor, "mine", 4), 4);
            close(descriptor);
        });
        withSystemCallsFailing(neither, [&] {
            EXPECT_EQ(palRenameNoReplaceAt(AT_FDCWD, realPath("/data/from").c_str(), AT_FDCWD, target.c_str()), 0);
        });
        renamed = true;
        other.join();
        EXPECT_EQ(get("/data/free").substr(0, 4), "mine");
        fs::remove_all(realPath("/data"));
        fs::create_directories(realPath("/data"));
    }
}

TEST_F(Files, APathFitsItsMountUpToTheLongestRealPath)
{
    const std::string root = realPath("/data").string();
    const size_t longest = POSIXFileSystem::MAX_REAL_PATH_BYTES - root.size() - 1;
    EXPECT_TRUE(kdPathFitsVRL(("/data/" + std::string(longest, 'x')).c_str()));
    EXPECT_FALSE(kdPathFitsVRL(("/data/" + std::string(longest + 1, 'x')).c_str()));
    EXPECT_FALSE(kdPathFitsVRL("/native/x"));
}

TEST_F(Files, RmdirAllRemovesLinksWithoutFollowingThem)
{
    put("/tmp/precious/file", "keep");
    put("/data/tree/branch/leaf", "");
    fs::create_directory_symlink(realPath("/tmp/precious"), realPath("/data/tree/link"));
    fs::create_directory_symlink(realPath("/tmp/precious"), realPath("/data/link"));

    EXPECT_EQ(kdRmdirAllVRL("/data/tree"), 0);
    EXPECT_EQ(kdRmdirAllVRL("/data/link/"), 0);
    EXPECT_TRUE(fs::is_empty(realPath("/data")));
    EXPECT_EQ(get("/tmp/precious/file"), "keep");
    EXPECT_EQ(kdRmdirAllVRL("/data/tree"), -1);
}

TEST_F(Files, LinksAndPipesThatOthersPlantInSharedFoldersAreRefusedAndOnlyRemoved)
{
    put("/data/secret", "private");
    for (const std::string shared : {"/removable", "/shared"}) {
        SCOPED_TRACE(shared);
        const auto path = [&](const char* name) { return shared + name; };
        Testing::plantLink(realPath("/data/secret"), realPath(path("/file")));
        Testing::plantLink(realPath("/data"), realPath(path("/folder")));
        Testing::plantPipe(realPath(path("/pipe")));
        const Testing::PipeWatch watch(realPath(path("/pipe")));

        for (const char* name : {"/file", "/folder/secret", "/pipe"}) {
            SCOPED_TRACE(name);
            for (const char* mode : {"rb", "r+b", "wb", "a", "rwbc"}) {
                EXPECT_EQ(kdFopen(path(name).c_str(), mode), nullptr) << mode;
                EXPECT_EQ(kdGetError(), KD_EACCES) << mode;
            }
            KDStat stat;
            EXPECT_EQ(kdStat(path(name).c_str(), &stat), -1);
            EXPECT_EQ(kdAccess(path(name).c_str(), KD_F_OK), -1);
            EXPECT_EQ(kdTruncate(path(name).c_str(), 0), -1);
            EXPECT_EQ(kdRename(path(name).c_str(), path("/moved").c_str()), -1);
        }
        EXPECT_EQ(KDDirPtr(kdOpenDir(path("/folder").c_str())), nullptr);
        EXPECT_EQ(kdMkdirAllVRL(path("/folder/made/").c_str()), -1);
        EXPECT_EQ(kdRemove(path("/folder/secret").c_str()), -1);
        EXPECT_FALSE(watch.expired());

        for (const char* name : {"/file", "/folder", "/pipe"})
            EXPECT_EQ(kdRemove(path(name).c_str()), 0) << name;
        EXPECT_EQ(get("/data/secret"), "private");
        EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(realPath("/data")), {}),
                  std::set<fs::path>{realPath("/data/secret")});
    }

    // Below the shared folders, files and directories work as anywhere, and the private folders still follow links.
    EXPECT_EQ(kdMkdirAllVRL("/shared/a/b/"), 0);
    EXPECT_NE(KDFilePtr(kdFopen("/shared/a/b/f", "wb")), nullptr);
    EXPECT_EQ(kdRename("/shared/a/b/f", "/shared/a/g"), 0);
    EXPECT_EQ(kdTruncate("/shared/a/g", 0), 0);
    KDStat stat;
    EXPECT_EQ(kdStat("/shared/a/b", &stat), 0);
    EXPECT_TRUE(stat.isDirectory());
    EXPECT_EQ(kdRmdirAllVRL("/shared/a"), 0);
    fs::create_symlink(realPath("/data/secret"), realPath("/tmp/link"));
    EXPECT_NE(KDFilePtr(kdFopen("/tmp/link", "rb")), nullptr);
}

} // namespace
