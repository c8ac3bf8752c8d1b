#pragma once

#include <cstddef>
#include <cstdint>

/// Each entry point defines this: it feeds the bytes to the engine and returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
