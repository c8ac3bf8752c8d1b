/*
 * Checks that a file stream's tell(), available() and next read agree after seeks, including ones
 * that aim before the start of the file.
 */
#include "common/src/io/FileStreams.h"

#include "tests/support/ScratchMounts.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

class FileStreams : public testing::Test, public Testing::ScratchMounts {};

TEST_F(FileStreams, TheNextReadBeginsWhereTheStreamSaysItIsAfterAnySeek)
{
    const std::string content = "abcdefgh";
    Testing::writeFile(realPath("/data/file"), content);
    // Each seek starts from position 2, after a two-byte read. So -1 from there gives 1, and -3
    // from the end of 8 bytes gives 5.
    const struct {
        int64_t offset;
        KDfileSeekOrigin origin;
    } seeks[] = {{5, KD_SEEK_SET},  {-2, KD_SEEK_SET}, {INT64_MIN, KD_SEEK_SET}, {-3, KD_SEEK_END},
                 {-1, KD_SEEK_CUR}, {0, KD_SEEK_SET},  {-100, KD_SEEK_CUR}};
    IO::FileInputStream in;
    ASSERT_TRUE(in.init("/data/file"));
    for (const auto& [offset, origin] : seeks) {
        std::string skipped(2, ' ');
        ASSERT_EQ(in.read(skipped.data(), 2), 2);
        in.seek(offset, origin);
        const int64_t at = in.tell();
        ASSERT_GE(at, 0) << offset;
        // Position 6 is the last that leaves two bytes for the read below.
        ASSERT_LE(at, 6) << offset;
        EXPECT_EQ(in.available(), static_cast<int64_t>(content.size()) - at) << offset;
        std::string next(2, ' ');
        EXPECT_EQ(in.read(next.data(), 2), 2) << offset;
        EXPECT_EQ(next, content.substr(static_cast<size_t>(at), 2)) << offset;
        in.seek(0, KD_SEEK_SET);
    }
}

} // namespace
