/*
 * Forwards maths, memory and string calls straight to the standard library, so its preconditions
 * and its results for special values apply unchanged.
 */
#pragma once

#include "pal/core/Types.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// The OpenKODE functions that are the C library's under another name. Those that differ are in Text.h and Clock.h.

// clang-format off
inline float kdAcosf(float x) { return std::acos(x); }
// NaN outside -1 to 1, as for kdAcosf().
inline float kdAsinf(float x) { return std::asin(x); }
inline float kdAtanf(float x) { return std::atan(x); }
// The signs of both arguments pick the quadrant: (1, -1) gives 3/4 pi, where kdAtanf(-1) gives
// -1/4 pi.
inline float kdAtan2f(float y, float x) { return std::atan2(y, x); }
inline float kdCosf(float x) { return std::cos(x); }
inline float kdSinf(float x) { return std::sin(x); }
inline float kdTanf(float x) { return std::tan(x); }
inline float kdExpf(float x) { return std::exp(x); }
// Zero gives minus infinity, and a negative number NaN.
inline float kdLogf(float x) { return std::log(x); }
inline float kdPowf(float base, float exponent) { return std::pow(base, exponent); }
inline float kdCeilf(float x) { return std::ceil(x); }
inline float kdFloorf(float x) { return std::floor(x); }
// Halves go away from zero: 2.5 becomes 3, and -2.5 becomes -3.
inline float kdRoundf(float x) { return std::round(x); }
// The result takes the sign of `x`: -5 and 3 give -2.
inline float kdFmodf(float x, float y) { return std::fmod(x, y); }
inline float kdFabsf(float x) { return std::fabs(x); }
inline float kdSqrtf(float x) { return std::sqrt(x); }
// 4 gives 0.5, zero gives infinity and a negative number NaN.
inline float kdInvsqrtf(float x) { return 1 / kdSqrtf(x); }
// The lowest int has no positive counterpart and must not be passed.
inline int kdAbs(int n) { return std::abs(n); }

inline void* kdMalloc(std::size_t size) { return std::malloc(size); }
// On failure this returns null and the old block stays allocated, so keep the old pointer until
// the result is checked.
inline void* kdRealloc(void* block, std::size_t size) { return std::realloc(block, size); }
inline void kdFree(void* block) { std::free(block); }

inline const void* kdMemchr(const void* bytes, int byte, std::size_t size) { return std::memchr(bytes, byte, size); }
inline int kdMemcmp(const void* a, const void* b, std::size_t size) { return std::memcmp(a, b, size); }
// The ranges must not overlap; kdMemmove() allows that.
inline void* kdMemcpy(void* to, const void* from, std::size_t size) { return std::memcpy(to, from, size); }
inline void* kdMemmove(void* to, const void* from, std::size_t size) { return std::memmove(to, from, size); }
inline void* kdMemset(void* bytes, int byte, std::size_t size) { return std::memset(bytes, byte, size); }

// Searching for 0 finds the terminator, not null.
inline const char* kdStrchr(const char* text, int c) { return std::strchr(text, c); }
inline const char* kdStrrchrVRL(const char* text, int c) { return std::strrchr(text, c); }
inline const char* kdStrstrVRL(const char* text, const char* part) { return std::strstr(text, part); }
inline int kdStrcmp(const char* a, const char* b) { return std::strcmp(a, b); }
inline int kdStrncmp(const char* a, const char* b, std::size_t size) { return std::strncmp(a, b, size); }
inline std::size_t kdStrlen(const char* text) { return std::strlen(text); }
// clang-format on

std::uint32_t kdHtonl(std::uint32_t value);
std::uint32_t kdNtohl(std::uint32_t value);

/// -1 and KD_EIO when the system has no randomness to give.
int kdCryptoRandom(std::uint8_t* buffer, std::size_t length);
