#pragma once

#include "common/src/simulator/UserTrack.h"

#include <string_view>

/// Track files (docs/formats/tracks.md). Any thread may call.
namespace Track::GPXReader {

/// What the names below are relative to.
constexpr std::string_view DIRECTORY = "/tmp/";

/// True when the file has taken all of it.
bool saveTrack(std::string_view name, const UserTrack& track, bool gzip);

/// False, leaving the track alone, when the file cannot be read. A damaged file gives the points before the damage,
/// and a gzipped one gives none.
bool loadTrack(std::string_view name, UserTrack& track, bool append);

} // namespace Track::GPXReader
