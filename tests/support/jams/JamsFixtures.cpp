/*
 * Builds traffic-jam replies as protobuf messages, together with the style table needed to draw
 * them, and runs a serialized reply through `JamsData`. A test starts from the empty message,
 * appends tracks and informers to it, serializes it itself, and passes the bytes on with the
 * styles, which are parsed separately from XML.
 */
#include "tests/support/jams/JamsFixtures.h"

#include "common/src/io/MemoryStreams.h"
#include "pal/core/Text.h"

namespace Testing {

namespace {

void set(proto::jams::v2::Point& point, const Vertex2i& position)
{
    point.set_x(position.x);
    point.set_y(position.y);
}

// The id doubles as z-order and as the last two hex digits of the colour: 101 gives FF000065. Two
// digits reach only to 255; a larger id would lengthen the colour.
std::string style(int id, const std::string& arrows = {})
{
    return Text::format("<style id='%d' zorder='%d'><zoom><line_color>FF0000%02X</line_color>"
                        "<line_width>8</line_width>%s</zoom></style>",
                        id, id, id, arrows.c_str());
}

} // namespace

JamsMessage emptyJams()
{
    JamsMessage message;
    message.set_magic("JAMS");
    proto::jams::v2::JamsMeta& meta = *message.mutable_meta();
    meta.set_opaque_1(0);
    meta.set_expiration_seconds(60);
    meta.set_informer_lifetime_seconds(120);
    meta.set_display_lifetime_seconds(300);
    meta.set_opaque_5(0);
    return message;
}

void addTrack(JamsMessage& message, int level, const std::vector<Vertex2i>& points, int order)
{
    proto::jams::v2::JamsTrack& track = *message.add_tracks();
    track.set_opaque_1(0);
    track.set_level(static_cast<uint32_t>(level));
    track.set_opaque_3(0);
    track.set_order(static_cast<uint32_t>(order));
    for (const Vertex2i& point : points)
        set(*track.add_points(), point);
}

void addInformer(JamsMessage& message, const Vertex2i& position, int value, int colourCode)
{
    // Informers sit inside the meta section, while tracks sit directly in the message.
    proto::jams::v2::JamsInformer& informer = *message.mutable_meta()->add_informers();
    set(*informer.mutable_position(), position);
    informer.set_value(static_cast<uint32_t>(value));
    informer.set_color(static_cast<uint32_t>(colourCode));
    // The byte 0xFF occurs in no valid UTF-8 text. The space after it also ends the hex escape.
    informer.set_text("\xFF not UTF-8");
}

vboost::shared_ptr<const JamsStyleTable> jamsStyles(const std::string& dash, const std::string& space)
{
    // Dash and space are pasted in as text, so a test can also pass something that is no number.
    const std::string arrows =
        "<arrows><color>FF00001E</color><dash>" + dash + "</dash><space>" + space +
        "</space><thickness>2</thickness><arrow_height>4</arrow_height><arrow_length>6</arrow_length></arrows>";
    return JamsStyleTable::parse(
        IO::asBytes("<tjam_styles>" + style(1) + style(101) + style(2) + style(3, arrows) + "</tjam_styles>"));
}

vboost::shared_ptr<JamsData> decodeJams(IO::ByteSpan reply, const Vertex2i& centre, int zoom,
                                        const vboost::shared_ptr<const JamsStyleTable>& styles, bool hd)
{
    auto jams = vboost::make_shared<JamsData>(centre, zoom, hd, styles);
    IO::ByteArrayInputStream stream(reply);
    // The object is built first and filled from the stream afterwards; if that fails, it is
    // dropped and the caller gets null.
    return jams->initFromStream(&stream) ? jams : nullptr;
}

} // namespace Testing
