#include "common/src/io/ZipFile.h"

#include "resources/packer/PackageWriter.h"
#include "tests/common/src/io/Fixtures.h"

#include <gtest/gtest.h>

namespace {

using enum PackageWriter::Method;

vboost::shared_ptr<IO::Zip::ZipFile> open(std::string_view archive)
{
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    return zip->init(streamOf(archive)) ? zip : nullptr;
}

vboost::shared_ptr<IO::InputStream> entryOf(const vboost::shared_ptr<IO::Zip::ZipFile>& zip, const std::string& name,
                                            bool inMemory)
{
    const IO::Zip::ZipEntry* entry = zip ? zip->findEntry(name) : nullptr;
    return entry ? zip->getInputStream(*entry, inMemory) : nullptr;
}

TEST(ZipFile, ServesEveryKindOfEntry)
{
    const std::string longName = letters(400);
    const std::string large = letters(1'500'000);
    const auto zip = open(PackageWriter()
                              .add("stored", "as it is", STORED)
                              .add("dir/large", large)
                              .add("empty", "")
                              .add(longName, "long")
                              .finish());
    for (const bool inMemory : {true, false}) {
        EXPECT_EQ(contentOf(entryOf(zip, "stored", inMemory)), "as it is");
        EXPECT_TRUE(contentOf(entryOf(zip, "dir/large", inMemory)) == large);
        EXPECT_EQ(contentOf(entryOf(zip, "empty", inMemory)), "");
        EXPECT_EQ(contentOf(entryOf(zip, longName, inMemory)), "long");
    }
    EXPECT_EQ(zip->findEntry("STORED"), nullptr);
}

TEST(ZipFile, IsBusyWhileAnEntryIsStreamed)
{
    auto zip = open(PackageWriter().add("stored", "s", STORED).add("deflated", "d").finish());
    const auto cached = entryOf(zip, "deflated", true);
    for (const char* name : {"stored", "deflated"}) {
        const auto streaming = entryOf(zip, name, false);
        ASSERT_TRUE(streaming);
        EXPECT_FALSE(entryOf(zip, "deflated", true));
    }
    const auto last = entryOf(zip, "deflated", false);
    zip.reset();
    EXPECT_EQ(contentOf(last), "d");
}

TEST(ZipFile, NoFlippedBitOrCutYieldsWrongData)
{
    const std::string text = letters(60) + letters(60);
    for (const auto method : {STORED, DEFLATED}) {
        const std::string archive = PackageWriter().add("entry", text, method).finish();
        for (const bool inMemory : {true, false}) {
            for (size_t bit = 0; bit < archive.size() * 8; ++bit) {
                const auto entry = entryOf(open(withBitFlipped(archive, bit)), "entry", inMemory);
                EXPECT_EQ(contentOf(entry).value_or(text), text) << "bit " << bit;
            }
        }
        for (size_t length = 0; length < archive.size(); ++length)
            EXPECT_EQ(contentOf(entryOf(open(archive.substr(0, length)), "entry", true)).value_or(text), text);
    }
}

TEST(ZipFile, AnEntryThatClaimsTwoGigabytesCannotBeOpened)
{
    for (const auto method : {STORED, DEFLATED}) {
        std::string archive = PackageWriter().add("entry", std::string(0x0123, 'x'), method).finish();
        const std::string size("\x23\x01\0\0", 4);
        for (size_t at = 0; (at = archive.find(size)) != std::string::npos;)
            archive.replace(at, size.size(), "\xFF\xFF\xFF\x7F");
        const auto zip = open(archive);
        ASSERT_EQ(zip->findEntry("entry")->uncompressedSize, 0x7FFFFFFFu);
        EXPECT_FALSE(entryOf(zip, "entry", true));
    }
}

} // namespace
