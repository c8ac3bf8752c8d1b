#pragma once

/// What this build of the application is. The platform's strings start out as these, but Java may replace them;
/// whatever must name this very build reads them here.
namespace BuildInfo {

inline constexpr const char* VERSION = "3.40";
inline constexpr const char* BUILD = "master:7671";
inline constexpr const char* DATE = "19.07.2013";

/// The 40 hexadecimal digits of the commit that the build was configured at.
extern const char* const REVISION;

} // namespace BuildInfo
