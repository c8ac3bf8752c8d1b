#include "tests/common/src/tiles/disk/CacheTest.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Testing;

namespace {

using CacheSeal = CacheTest;

TEST_F(CacheSeal, AFileThatMayHoldUnnamedBlocksIsClosedUnsealedAndSearchedAtItsNextAllocation)
{
    const struct {
        const char* how;
        std::function<void()> leave;
    } cases[] = {
        {"killed after a chain's write failed", [this] { killWhileWriting(tile(2), blobOf(40000, 2)); }},
        {"holding a chain that cannot be read",
         [this] {
             // Its further block is known only from its lead block, which is damaged; the record stays sealed.
             std::string file = readFile(firstFile());
             file[MASTER] = 'X';
             writeFile(firstFile(), file);
         }},
    };
    for (const auto& [how, leave] : cases) {
        SCOPED_TRACE(how);
        std::filesystem::remove_all(folder.path() / "c");
        reopen();
        put(tile(0), blobOf(40000, 0));
        reopen();
        leave();

        // Tile 0 is written again, into the residual block at the closing: nothing is given out, so nothing is
        // searched.
        reopen();
        put(tile(0), blobOf(2000, 0));
        cache.reset();
        const std::string closed = readFile(firstFile());
        ASSERT_THAT(unnamedBlocks(closed), testing::Not(testing::IsEmpty()));
        EXPECT_FALSE(closed == sealed(closed));

        reopen();
        put(tile(4), blobOf(40000, 4));
        cache->flush();
        EXPECT_THAT(unnamedBlocks(readFile(firstFile())), testing::IsEmpty());
        EXPECT_EQ(get(tile(0)), blobOf(2000, 0));
        EXPECT_EQ(get(tile(4)), blobOf(40000, 4));
    }
}

} // namespace
