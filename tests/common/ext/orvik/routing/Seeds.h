#pragma once

#include "common/src/io/Bytes.h"
#include "tests/support/Checkout.h"

#include <fstream>
#include <iterator>

/// The fuzzers' seeds were written by hand from the formats, so they serve the tests too.
inline IO::Bytes seed(const std::string& name)
{
    std::ifstream file(Testing::sourceFolder() / "fuzz/seeds" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}
