#include "pal/core/Event.h"
#include "pal/fs/File.h"
#include "pal/fs/PosixFileSystem.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

namespace {

using Testing::callHost;

class Mounts : public Testing::HostTest {
protected:
    Mounts() : HostTest(Start::MANUAL) {}

    void startWithAsset()
    {
        Testing::writeFile(package(), "head|0123\n56789|tail");
        callHost("phone/Storage", "setPackage", "(Ljava/lang/String;)V", package().string());
        callHost("phone/Storage", "addAsset", "(Ljava/lang/String;II)V", "digits", 5, 10);
        start();
    }

    [[nodiscard]] std::filesystem::path package() const { return folder() / "application.apk"; }
};

TEST_F(Mounts, AnAssetReadsExactlyItsOwnBytes)
{
    startWithAsset();
    const KDFilePtr file(kdFopen("/res/any/folder/digits", "rb"));
    ASSERT_TRUE(file);
    char buffer[64] = {};
    EXPECT_EQ(kdFread(buffer, 1, sizeof buffer, file.get()), 10u);
    EXPECT_STREQ(buffer, "0123\n56789");
    EXPECT_TRUE(kdFEOF(file.get()));
    EXPECT_EQ(kdGetc(file.get()), -1);

    kdFseek(file.get(), -2, KD_SEEK_END);
    EXPECT_EQ(kdFtell(file.get()), 8);
    EXPECT_STREQ(kdFgets(buffer, sizeof buffer, file.get()), "89");

    kdFseek(file.get(), -1, KD_SEEK_SET);
    EXPECT_EQ(kdFread(buffer, 1, 1, file.get()), 0u);

    EXPECT_EQ(kdFopen("/res/unknown", "rb"), nullptr);
    EXPECT_EQ(kdGetError(), KD_ENOENT);
}

TEST_F(Mounts, AnAssetPathThatDoesNotFitBesideThePackageIsMissing)
{
    startWithAsset();
    const std::string name = "/digits";
    const size_t longestFolder = POSIXFileSystem::MAX_REAL_PATH_BYTES - package().string().size() - name.size();
    for (const size_t folder : {longestFolder, longestFolder + 1}) {
        const KDFilePtr file(kdFopen(("/res" + std::string(folder, '/') + name).c_str(), "rb"));
        EXPECT_EQ(file ? 0 : kdGetError(), folder == longestFolder ? 0 : KD_ENOENT) << folder;
    }
}

TEST_F(Mounts, ThePackageCannotBeChanged)
{
    startWithAsset();
    for (const char* mode : {"w", "a", "r+", "rwb"}) {
        EXPECT_EQ(kdFopen("/res/digits", mode), nullptr) << mode;
        EXPECT_EQ(kdGetError(), KD_EACCES) << mode;
    }
    EXPECT_EQ(kdRemove("/res"), -1);
    EXPECT_EQ(kdTruncate("/res", 0), -1);
    EXPECT_EQ(std::filesystem::file_size(package()), 20u);
}

TEST_F(Mounts, ARootThatCannotBeCreatedStaysUnmounted)
{
    Testing::writeFile(folder() / "card", "a file where the folder should be");
    start();
    EXPECT_EQ(kdMkdir("/removable/maps"), -1);
    EXPECT_EQ(kdGetError(), KD_EIO);
    EXPECT_EQ(kdMkdir("/tmp/maps"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "cache/maps"));
}

TEST_F(Mounts, SharedStorageIsAnnouncedWhileItIsThere)
{
    start();
    std::vector<int> events;
    const auto record = [&](const KDEvent& event) {
        events.push_back(event.type);
        EXPECT_TRUE(KDFilePtr(kdFopen("/shared/probe", "w")));
    };
    const Pal::EventSubscription going(KD_EVENT_FS_WILL_BE_UNMOUNTED_VRL, nullptr, record);
    const Pal::EventSubscription coming(KD_EVENT_FS_MOUNTED_VRL, nullptr, record);
    const auto call = [&](const char* method) {
        events.clear();
        callHost("vorlat/core/CoreApplication", method, "()V");
        return events;
    };
    const KDFilePtr open(kdFopen("/shared/open", "w"));

    EXPECT_THAT(call("unmountSharedFileSystem"), testing::ElementsAre(114));
    EXPECT_EQ(kdFopen("/shared/probe", "r"), nullptr);
    EXPECT_EQ(kdFwrite("x", 1, 1, open.get()), 1u);

    EXPECT_THAT(call("mountSharedFileSystem"), testing::ElementsAre(115));
    EXPECT_THAT(call("mountSharedFileSystem"), testing::ElementsAre(114, 115));
    EXPECT_THAT(call("remountSharedFileSystem"), testing::ElementsAre(115));
}

} // namespace
