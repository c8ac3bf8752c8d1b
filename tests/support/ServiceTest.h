#pragma once

#include "tests/support/HostTest.h"
#include "tests/support/Service.h"

namespace Testing {

/// The running platform and the stand-in service. The test fails if the service had to refuse a request.
class ServiceTest : public HostTest {
public:
    using HostTest::HostTest;
    ~ServiceTest() override { EXPECT_EQ(service.refusals(), std::vector<std::string>()); }

    /// Runs the main looper until the service has seen that many requests for a path.
    [[nodiscard]] bool runUntilRequests(const std::string& path, int count)
    {
        return runUntil([&] { return service.requestCount(path) >= count; });
    }

    Service service;
};

} // namespace Testing
