/*
 * Builds archives in memory with PackageWriter, or takes them from fixtures, and checks what
 * ZipFile serves from them. The usual path is open(), then entryOf(), then a comparison of the
 * content, mostly once with the entry unpacked into memory and once streamed. A refused archive
 * becomes a null pointer that entryOf() passes on, so damaged input can run through the whole
 * chain. The damage tests accept a refusal or the right content, but no other content.
 */
#include "common/src/io/ZipFile.h"

#include "resources/packer/PackageWriter.h"
#include "tests/common/src/io/Fixtures.h"
#include "tests/support/Archives.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using enum PackageWriter::Method;

// Returns null where init() refuses the archive, so the caller needs no second flag.
vboost::shared_ptr<IO::Zip::ZipFile> open(std::string_view archive)
{
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    return zip->init(streamOf(archive)) ? zip : nullptr;
}

vboost::shared_ptr<IO::InputStream> entryOf(const vboost::shared_ptr<IO::Zip::ZipFile>& zip, const std::string& name,
                                            bool inMemory)
{
    // A null archive and an unknown name both end in a null stream, so a test that must tell them
    // apart has to check the archive first.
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
        // Compared inside EXPECT_TRUE, so that a failure does not print both texts of 1.5 million
        // letters.
        EXPECT_TRUE(contentOf(entryOf(zip, "dir/large", inMemory)) == large);
        EXPECT_EQ(contentOf(entryOf(zip, "empty", inMemory)), "");
        EXPECT_EQ(contentOf(entryOf(zip, longName, inMemory)), "long");
    }
    // Names are matched with their letter case.
    EXPECT_EQ(zip->findEntry("STORED"), nullptr);
}

// The wanted entry is put first and then last, because a search that stops early or reads too far
// would go wrong in just one of the two. "wanted/not" begins with the wanted name and must not
// match it.
TEST(ZipFile, OpenedForOneEntryHoldsThatOneAloneWhereverItLies)
{
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last);
        PackageWriter writer;
        if (!last)
            writer.add("wanted", "here");
        writer.add("a", "1").add("b", "2", STORED).add("wanted/not", "3");
        if (last)
            writer.add("wanted", "here");
        const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
        ASSERT_TRUE(zip->initFor(streamOf(writer.finish()), "wanted"));
        EXPECT_EQ(zip->entries().size(), 1u);
        EXPECT_EQ(contentOf(entryOf(zip, "wanted", true)), "here");
    }
    // Of two entries of one name, both readings keep the first, and the whole one says that the name repeats.
    const std::string twice = PackageWriter().add("wanted", "first").add("wanted", "second").finish();
    for (const bool whole : {true, false}) {
        const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
        ASSERT_TRUE(whole ? zip->init(streamOf(twice)) : zip->initFor(streamOf(twice), "wanted"));
        EXPECT_EQ(contentOf(entryOf(zip, "wanted", true)), "first");
        // A reading for one name does not report the repetition, so repeatsNames() tells something
        // only after init().
        EXPECT_EQ(zip->repeatsNames(), whole);
    }
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    // A name that the archive lacks is no failure: initFor() succeeds with an empty table. It
    // fails where the source is no archive.
    ASSERT_TRUE(zip->initFor(streamOf(PackageWriter().add("a", "1").finish()), "wanted"));
    EXPECT_TRUE(zip->entries().empty());
    EXPECT_FALSE(zip->initFor(streamOf("not an archive"), "wanted"));
}

/// Counts the reads that reach the source.
class CountedReads final : public IO::InputStream {
public:
    explicit CountedReads(vboost::shared_ptr<IO::InputStream> source) : source_(std::move(source)) {}

    int64_t available() override { return source_->available(); }
    int64_t tell() override { return source_->tell(); }
    void seek(int64_t offset, KDfileSeekOrigin origin) override { source_->seek(offset, origin); }
    int read(void* buffer, int size) override
    {
        // Counted before the call, so a read that fails or returns nothing counts too.
        ++reads;
        return source_->read(buffer, size);
    }

    int reads = 0;

private:
    vboost::shared_ptr<IO::InputStream> source_;
};

TEST(ZipFile, ReadingTheTableAsksTheSourceForFewerReadsThanItHasEntries)
{
    // Each entry's header lies behind a kilobyte of data that does not deflate, far from the directory.
    constexpr int ENTRIES = 300;
    PackageWriter writer;
    for (int i = 0; i < ENTRIES; ++i)
        writer.add(std::to_string(i), letters(1000 + i), STORED);
    const auto source = vboost::make_shared<CountedReads>(streamOf(writer.finish()));
    const auto zip = vboost::make_shared<IO::Zip::ZipFile>();
    ASSERT_TRUE(zip->init(source));
    ASSERT_EQ(zip->entries().size(), static_cast<size_t>(ENTRIES));
    // A visit to each entry's own header would take at least 300 reads, since the headers lie a
    // kilobyte or more apart. The table therefore has to come from the directory at the end, read
    // in larger pieces.
    EXPECT_LT(source->reads, ENTRIES);
    // Entry 299 was written with 1000 + 299 letters. Its content shows that the saving in reads
    // did not cost the right position.
    EXPECT_EQ(contentOf(entryOf(zip, "299", true)), letters(1299));
}

TEST(ZipFile, IsBusyWhileAnEntryIsStreamed)
{
    auto zip = open(PackageWriter().add("stored", "s", STORED).add("deflated", "d").finish());
    // Held through the whole test: an entry unpacked into memory does not keep the archive busy,
    // or the streams below could not be opened.
    const auto cached = entryOf(zip, "deflated", true);
    for (const char* name : {"stored", "deflated"}) {
        // The stream dies at the end of each round and so frees the archive. While it lives, even
        // an entry meant for memory is refused.
        const auto streaming = entryOf(zip, name, false);
        ASSERT_TRUE(streaming);
        EXPECT_FALSE(entryOf(zip, "deflated", true));
    }
    const auto last = entryOf(zip, "deflated", false);
    // The stream must keep alive what it reads from after the caller has let go of the archive.
    zip.reset();
    EXPECT_EQ(contentOf(last), "d");
}

TEST(ZipFile, NoFlippedBitOrCutYieldsWrongData)
{
    // The second half repeats the first, so the deflated form has a back reference that a flipped
    // bit can spoil.
    const std::string text = letters(60) + letters(60);
    for (const auto method : {STORED, DEFLATED}) {
        const std::string archive = PackageWriter().add("entry", text, method).finish();
        for (const bool inMemory : {true, false}) {
            for (size_t bit = 0; bit < archive.size() * 8; ++bit) {
                const auto entry = entryOf(open(withBitFlipped(archive, bit)), "entry", inMemory);
                // A refusal has no content, and value_or() turns it into the expected text. The
                // check thus fails just where an entry was read to its end and came out different.
                EXPECT_EQ(contentOf(entry).value_or(text), text) << "bit " << bit;
            }
        }
        // Tries every shorter length, from an empty archive to one that lacks its last byte.
        for (size_t length = 0; length < archive.size(); ++length)
            EXPECT_EQ(contentOf(entryOf(open(archive.substr(0, length)), "entry", true)).value_or(text), text);
    }
}

TEST(ZipFile, AnEntryThatClaimsTwoGigabytesCannotBeOpened)
{
    for (const auto method : {STORED, DEFLATED}) {
        std::string archive = PackageWriter().add("entry", std::string(0x0123, 'x'), method).finish();
        // 0x0123 is 291, stored with the low byte first as 23 01 00 00. The length 4 is given
        // because the zeros would end a plain C string.
        const std::string size("\x23\x01\0\0", 4);
        // The position need not move on after a replacement, since the new bytes no longer match
        // and the next search goes past them. In the stored archive this changes the packed sizes
        // as well, because they are equal to the unpacked ones.
        for (size_t at = 0; (at = archive.find(size)) != std::string::npos;)
            archive.replace(at, size.size(), "\xFF\xFF\xFF\x7F");
        const auto zip = open(archive);
        // Makes sure that the changed size is the one the directory reports, so that the refusal
        // below is due to it.
        ASSERT_EQ(zip->findEntry("entry")->uncompressedSize, 0x7FFFFFFFu);
        EXPECT_FALSE(entryOf(zip, "entry", true));
    }
}

TEST(ZipFile, RefusesEveryMethodButStoredAndDeflatedInBothModes)
{
    // zip -q -Z bzip2 - 1/tile widget.xml | cat > bzip2.zip && zip -q bzip2.zip mapinfo.xml
    // (2000 random bytes in 1/tile; through a pipe, zip cannot fall back to storing what bzip2 makes larger.)
    const auto zip = open(Testing::archiveFixture("bzip2.zip"));
    ASSERT_TRUE(zip);
    for (const bool inMemory : {true, false}) {
        EXPECT_FALSE(entryOf(zip, "1/tile", inMemory));
        EXPECT_FALSE(entryOf(zip, "widget.xml", inMemory));
        // An entry with a method that can be read is still served from an archive that holds
        // others which cannot.
        EXPECT_EQ(contentOf(entryOf(zip, "mapinfo.xml", inMemory)).value_or("").size(), 132u);
    }

    // Any other method number in both headers of a stored entry, whose bytes would otherwise pass as they are.
    const std::string stored = PackageWriter().add("entry", "plain", STORED).finish();
    for (const uint16_t method : {1, 6, 9, 12, 14, 93, 95, 97, 98, 99, 0xFFFF}) {
        std::string archive = stored;
        for (const std::string_view header : {"PK\3\4", "PK\1\2"}) {
            // The method stands at offset 8 of a local header and at offset 10 of a directory
            // header, which has one more two-byte version field in front. The third signature
            // byte, 3 or 1, tells them apart.
            const size_t methodAt = archive.find(header) + (header[2] == '\3' ? 8 : 10);
            // The low byte comes first, so method 93 is written as 5D 00.
            archive[methodAt] = static_cast<char>(method & 0xFF);
            archive[methodAt + 1] = static_cast<char>(method >> 8);
        }
        for (const bool inMemory : {true, false})
            EXPECT_FALSE(entryOf(open(archive), "entry", inMemory)) << "method " << method;
    }
}

TEST(ZipFile, ReadsTheSizesOfTheZip64ExtraField)
{
    // zip -q -fz -n .png zip64.zip mapinfo.xml 1/tile.png 1/text, with the output of seq 501 700 and seq 1 500;
    // the tile is stored, the others are deflated. Sizes and sums as unzip -v lists them.
    struct Listed {
        const char* name;
        uint32_t size;
        uLong crc;
    };
    const auto zip = open(Testing::archiveFixture("zip64.zip"));
    ASSERT_TRUE(zip);
    for (const Listed listed : {Listed{"mapinfo.xml", 132, 0x00f1ebb5}, Listed{"1/tile.png", 800, 0x449d23df},
                                Listed{"1/text", 1892, 0xe9aabf73}}) {
        SCOPED_TRACE(listed.name);
        ASSERT_TRUE(zip->findEntry(listed.name));
        EXPECT_EQ(zip->findEntry(listed.name)->uncompressedSize, listed.size);
        for (const bool inMemory : {true, false}) {
            const std::string content = contentOf(entryOf(zip, listed.name, inMemory)).value_or("");
            EXPECT_EQ(content.size(), listed.size);
            // The expected sums come from another tool's listing, so they do not depend on the
            // code under test.
            EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())),
                      listed.crc);
        }
    }
    // The numbers 1 to 500, one to a line, take 9 * 2 + 90 * 3 + 401 * 4 = 1892 bytes, the size
    // listed above. The 200 lines from 501 to 700 take 800.
    const std::string numbers = Testing::seq(1, 500);
    EXPECT_EQ(contentOf(entryOf(zip, "1/text", true)), numbers);
    EXPECT_EQ(contentOf(entryOf(zip, "1/tile.png", false)), Testing::seq(501, 700));

    // The library checks no sum of an entry whose size is in the zip64 block.
    const std::string archive = Testing::archiveFixture("zip64.zip");
    // Since the library does not check here, a wrong byte has to be caught outside it, in both
    // modes.
    for (size_t bit = 0; bit < archive.size() * 8; ++bit) {
        for (const bool inMemory : {true, false}) {
            const auto entry = entryOf(open(withBitFlipped(archive, bit)), "1/text", inMemory);
            EXPECT_EQ(contentOf(entry).value_or(numbers), numbers) << "bit " << bit;
        }
    }
}

TEST(ZipFile, ReadsEveryEntryOfAPackageBeyondWhatTheClassicEndRecordCounts)
{
    // With the entry added last the archives hold 65,535, 65,536 and 100,001 entries. The classic
    // record counts in 16 bits, and its highest value, 65,535, doubles as the mark that the true
    // count is in the zip64 record.
    for (const size_t count : {65'534, 65'535, 100'000}) {
        SCOPED_TRACE(count);
        PackageWriter writer;
        for (size_t i = 0; i < count; ++i)
            writer.add(std::to_string(i), "", STORED);
        // This entry lies behind all the others and alone has content, so reading it shows that
        // the offsets are right too.
        const auto zip = open(writer.add("last", "found", DEFLATED).finish());
        ASSERT_TRUE(zip);
        EXPECT_EQ(zip->entries().size(), count + 1);
        EXPECT_EQ(contentOf(entryOf(zip, "last", false)), "found");
    }
}

TEST(ZipFile, ADeflatedEntryBeyondTheMemoryCapIsOnlyStreamed)
{
    // One byte more than the cap, but zeros pack into a small fraction of that, so the size of the
    // packed data gives no warning.
    const std::string zeros(IO::Zip::ZipFile::ENTRY_CAP.bytes + 1, '\0');
    const auto zip = open(PackageWriter().add("bomb", zeros).add("small", "s").finish());
    EXPECT_FALSE(entryOf(zip, "bomb", true));
    // A refusal leaves the archive usable for the next entry.
    EXPECT_EQ(contentOf(entryOf(zip, "small", true)), "s");
    EXPECT_TRUE(contentOf(entryOf(zip, "bomb", false)) == zeros);
}

} // namespace
