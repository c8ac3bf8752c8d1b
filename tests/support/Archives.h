#pragma once

#include "tests/support/Checkout.h"
#include "tests/support/TemporaryFolder.h"

#include <string>

namespace Testing {

/// A zip file from tests/support/archives, made by an outside tool; a test that reads one names the command.
inline std::string archiveFixture(const char* name)
{
    return readFile(sourceFolder() / "tests/support/archives" / name);
}

/// What `seq first last` prints, which some of those archives hold.
inline std::string seq(int first, int last)
{
    std::string lines;
    for (int number = first; number <= last; ++number)
        lines += std::to_string(number) + '\n';
    return lines;
}

} // namespace Testing
