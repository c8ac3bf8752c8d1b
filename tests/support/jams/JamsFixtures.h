#pragma once

#include "common/src/jams/Jams.pb.h"
#include "common/src/jams/JamsData.h"
#include "tests/support/RecordingContext.h"

namespace Testing {

using JamsMessage = proto::jams::v2::Message;

/// Expires after 60 s; its informers hold for 120 s and its lines for 300 s.
JamsMessage emptyJams();
void addTrack(JamsMessage& message, int level, const std::vector<Vertex2i>& points, int order = 0);
void addInformer(JamsMessage& message, const Vertex2i& position, int value, int colourCode);

/// Levels 1 to 3 have that z-order, and a line 8 pixels wide whose blue is the level; by night, 101 for level 1.
/// Level 3 has arrows of that pattern, with heads 6 long and 4 to each side, whose blue is 30.
vboost::shared_ptr<const JamsStyleTable> jamsStyles(const std::string& dash = "20", const std::string& space = "10");

/// Empty when the reply is rejected.
vboost::shared_ptr<JamsData> decodeJams(IO::ByteSpan reply, const Vertex2i& centre, int zoom,
                                        const vboost::shared_ptr<const JamsStyleTable>& styles, bool hd = false);

} // namespace Testing
