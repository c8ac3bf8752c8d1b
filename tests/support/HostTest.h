#pragma once

#include "tests/support/Host.h"

#include <gtest/gtest.h>

namespace Testing {

/// The fixture of tests that need the running platform.
class HostTest : public testing::Test, public Host {
public:
    using Host::Host;
};

} // namespace Testing
