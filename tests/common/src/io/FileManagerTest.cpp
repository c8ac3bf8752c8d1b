/*
 * Builds small resource packages in memory, installs them and reads their entries back, alongside
 * files in scratch mounts that can shadow them. The fixture's install() sets the package before it
 * initialises the resource file system, and the destructor shuts that down again. Other tests scan
 * directories and read whole files under injected faults. The last one compares the shipped
 * package with the source folder it is packed from.
 */
#include "common/src/io/FileManager.h"

#include "resources/packer/PackageWriter.h"
#include "tests/common/src/io/Fixtures.h"
#include "tests/support/Checkout.h"
#include "tests/support/FaultyStorage.h"
#include "tests/support/HostTest.h"
#include "tests/support/ScratchMounts.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace IO::FileManager;
using enum PackageWriter::Method;

class Resources : public testing::Test, public Testing::ScratchMounts {
protected:
    // The body runs before the base classes are destroyed, so the resource file system shuts down
    // while the scratch mounts still exist.
    ~Resources() override { shutdownResourceFileSystem(); }

    void install(const PackageWriter& package, size_t offset = 0)
    {
        setResourcePackage(package.finish(), offset);
        initResourceFileSystem();
    }

    const std::string text_ = letters(10'000);
};

TEST_F(Resources, EveryKindOfEntryReadsRightOnSeveralThreads)
{
    // With a package that does not begin at byte 0, a position taken without the offset reads the
    // wrong bytes.
    constexpr size_t PACKAGE_OFFSET = 1'001;
    install(PackageWriter()
                .add("stored", text_, STORED)
                .add("deflated", text_)
                .addSplit("split", text_, 768)
                .addSplit("split-stored", text_, 768, STORED)
                .add("one-block", text_, DEFLATED, PackageWriter::splitMarker(10'000, 10'000))
                .add("block-size-0", text_, DEFLATED, PackageWriter::splitMarker(10'000, 0))
                .add("short-marker", text_, DEFLATED, "\xFF\xFF\xFF\x01\x01"),
            PACKAGE_OFFSET);

    const auto readEach = [&] {
        for (const char* name :
             {"stored", "deflated", "split", "split-stored", "one-block", "block-size-0", "short-marker"}) {
            const auto in = openInputRes(name);
            ASSERT_TRUE(contentOf(in) == text_) << name;
            // The stream is at its end when the first seek goes back. From 9,000, a read of 1,000
            // ends exactly at the last byte. From 767 it takes one byte of the first 768-byte
            // block, all of the second and 231 bytes of the third; 768 begins right on the
            // boundary.
            for (const int offset : {9'000, 5, 767, 768}) {
                std::string piece(1'000, ' ');
                in->seek(offset, KD_SEEK_SET);
                EXPECT_EQ(in->read(piece.data(), 1'000), 1'000);
                EXPECT_TRUE(piece == text_.substr(offset, 1'000)) << name << " at " << offset;
            }
        }
    };
    // Declared after the lambda, the threads are joined before it and the fixture go away. Each
    // thread opens its own streams.
    std::vector<std::jthread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back(readEach);
}

TEST_F(Resources, AMissingOrShortBlockIsAShortRead)
{
    // "gap" promises 10 bytes in blocks of 4: "abcd" is there, part 1 (bytes 4 to 7) is missing,
    // and part 2 holds bytes 8 and 9. "short" promises 6, but its first block has 2 bytes instead
    // of 4.
    install(PackageWriter()
                .add("gap", "abcd", DEFLATED, PackageWriter::splitMarker(10, 4))
                .add("gap.part002", "ij")
                .add("short", "ab", DEFLATED, PackageWriter::splitMarker(6, 4))
                .add("short.part001", "ef"));
    EXPECT_FALSE(contentOf(openInputRes("short")));

    const auto in = openInputRes("gap");
    EXPECT_FALSE(contentOf(in));
    // Byte 8 lies behind the missing block, so what follows is readable, and the earlier failure
    // must not stick. An int needs 4 bytes where 2 are left, and so gives 0.
    in->seek(8, KD_SEEK_SET);
    EXPECT_EQ(contentOf(in), "ij");
    in->seek(8, KD_SEEK_SET);
    EXPECT_EQ(in->readInt(), 0);
}

TEST_F(Resources, AFileUnderDataWinsButNoNameLeadsOutOfIt)
{
    install(PackageWriter().add("a..b", "packed").add(letters(300), "long"));
    EXPECT_EQ(contentOf(openInputRes(letters(300))), "long") << "a name too long for a path under data";
    EXPECT_EQ(contentOf(openInputRes("a..b")), "packed");
    // Written after the package was installed and read, the file still wins, so data is looked at
    // on every open.
    Testing::writeFile(realPath("/data/a..b"), "local");
    EXPECT_EQ(contentOf(openInputRes("a..b")), "local");

    // The file really exists outside data; otherwise the names below would fail merely because
    // nothing is there. The folder "sub" likewise makes the second path resolvable.
    Testing::writeFile(realPath("/data/../secret"), "secret");
    std::filesystem::create_directory(realPath("/data/sub"));
    for (const std::string& name :
         {std::string("../secret"), std::string("sub/../../secret"), std::string(), letters(301)})
        EXPECT_FALSE(openInputRes(name)) << name;
}

TEST_F(Resources, ADamagedPackageHoldsNothing)
{
    setResourcePackage("not an archive");
    initResourceFileSystem();
    EXPECT_FALSE(openInputRes("default_map_layers.xml"));
}

TEST_F(Resources, ScanListsOnlyFilesWithTheSuffix)
{
    // Only the first is a match: the second has the suffix in the middle, and the third makes
    // "c.zip" a folder, which is neither listed nor entered.
    for (const char* path : {"/tmp/d/a.zip", "/tmp/d/b.zip.tmp", "/tmp/d/c.zip/inner.zip"})
        Testing::writeFile(realPath(path), "");
    // The entry already present must stay, since scanning appends. A missing folder adds nothing.
    std::vector<std::string> paths{"earlier"};
    scanDirectory("/tmp/d", paths, ".zip");
    scanDirectory("/tmp/missing", paths);
    EXPECT_THAT(paths, testing::ElementsAre("earlier", "/tmp/d/a.zip"));
}

TEST_F(Resources, AWholeReadTellsAFileThatEndsEarlyFromOneThatCannotBeReadNow)
{
    using Outcome = FileRead::Outcome;
    using Fault = void (Testing::FaultyStorage::*)(std::string);
    Testing::writeFile(realPath("/data/record"), text_);
    const struct {
        const char* path;
        Fault fault;
        Outcome outcome;
    } reads[] = {
        {"/data/record", nullptr, Outcome::WHOLE},
        {"/data/missing", nullptr, Outcome::UNOPENED},
        {"/data/record", &Testing::FaultyStorage::failReads, Outcome::FAILED},
        {"/data/record", &Testing::FaultyStorage::endReadsEarly, Outcome::ENDED_EARLY},
    };
    for (const auto& [path, fault, outcome] : reads) {
        Testing::FaultyStorage storage(PALMountPoint::DATA);
        if (fault)
            (storage.*fault)({});
        const FileRead read = readWholeFile(path);
        EXPECT_EQ(read.outcome, outcome) << static_cast<int>(outcome);
        // Bytes come back only for a whole read; a partial one gives none, so the outcome alone
        // tells the cases apart.
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), outcome == Outcome::WHOLE ? text_ : "")
            << static_cast<int>(outcome);
    }
}

using ShippedPackage = Testing::HostTest;

TEST_F(ShippedPackage, HoldsEveryResourceFile)
{
    const std::filesystem::path sources = Testing::sourceFolder() / "resources/package";
    int count = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(sources)) {
        if (file.is_regular_file()) {
            const std::string name = file.path().lexically_relative(sources);
            EXPECT_TRUE(contentOf(openInputRes(name)) == Testing::readFile(file)) << name;
            ++count;
        }
    }
    // Guards against a source folder that is nearly empty, where the loop would pass with little
    // compared.
    EXPECT_GE(count, 13);
}

} // namespace
