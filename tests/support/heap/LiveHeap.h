#pragma once

#include <cstddef>

namespace Testing {

/// The bytes that this executable's own code holds through `new`; the Java VM's and the GL driver's do not count.
/// Linking the module test_heap replaces the global allocation functions.
[[nodiscard]] std::size_t liveHeapBytes();

} // namespace Testing
