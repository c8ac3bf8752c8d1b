/*
 * Checks that singletons are destroyed in the reverse order of their creation when the host stops,
 * and which log levels are written. Each service adds its letter to a shared string on
 * destruction, which makes the order visible.
 */
#include "common/src/util/Singleton.h"

#include "common/src/util/Logger.h"
#include "tests/support/HostTest.h"
#include "tests/support/LogCapture.h"

namespace {

std::string destroyed;

template <char NAME>
struct Service : Util::Singleton<Service<NAME>> {
    ~Service() override
    {
        destroyed += NAME;
        // This creates a singleton while the others are being destroyed.
        if constexpr (NAME == 'b')
            Service<'c'>::getInstance();
    }
};

using Singletons = Testing::HostTest;

TEST_F(Singletons, DieNewestFirstAtShutdownIncludingOneMadeMeanwhile)
{
    const Testing::LogCapture log;
    const auto* first = Service<'a'>::getInstance();
    Service<'b'>::getInstance();
    EXPECT_EQ(Service<'a'>::getInstance(), first);
    EXPECT_EQ(destroyed, "");

    stop();
    // b is newest and goes first; c, made by its destructor, is then newer than a.
    EXPECT_EQ(destroyed, "bca");
    EXPECT_EQ(Service<'a'>::existingInstance(), nullptr);
    EXPECT_TRUE(log.contains("adding singleton when isDestroying == true!"));
}

TEST(Logger, PassesLevelsUpToDebug)
{
    const Testing::LogCapture log;
    Logger::log(Logger::LEVEL_DEBUG, "%s %d", "shown", 3);
    Logger::log(Logger::LEVEL_TRACE, "hidden");
    EXPECT_EQ(log.text(), "shown 3\n");
}

} // namespace
