#include "common/src/simulator/GPXReader.h"

#include "common/src/app/BuildInfo.h"
#include "common/src/io/FileManager.h"
#include "common/src/io/FileStreams.h"
#include "common/src/io/Gzip.h"
#include "common/src/io/XmlUtils.h"
#include "common/src/util/DateTime.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

namespace Track::GPXReader {
namespace {

namespace Xml = Util::XmlUtils;

constexpr size_t MAX_PATH_LENGTH = 255;

std::string pathOf(std::string_view name)
{
    return std::string(DIRECTORY).append(name).substr(0, MAX_PATH_LENGTH);
}

void addTrackPoint(TiXmlElement* segment, const TrackPoint& point)
{
    TiXmlElement* element = Xml::addElement(segment, "trkpt");
    const auto addMeasure = [&](const char* name, float value) {
        Xml::addTextElement(element, name, Text::format("%.2f", value));
    };
    Xml::setFloatAttr(element, "lat", point.latitude);
    Xml::setFloatAttr(element, "lon", point.longitude);
    addMeasure("ele", point.elevation);
    if (point.speed >= 0)
        addMeasure("speed", point.speed);
    if (point.course >= 0)
        addMeasure("course", point.course);
    if (point.accuracy != 0)
        addMeasure("accuracy", point.accuracy);
    if (point.precision != TrackPoint::USUAL_PRECISION)
        Xml::addTextElement(element, "precision", std::to_string(point.precision));
    Xml::addTextElement(element, "time", Util::formatDateTime(point.time, Util::DateTimeFormat::ISO_8601, false));
}

std::string printTrack(const UserTrack& track)
{
    TiXmlDocument document;
    TiXmlElement* root = Xml::addElement(&document, "gpx");
    Xml::setAttr(root, "uploaded", track.uploaded ? "true" : "false");
    Xml::setAttr(root, "version", "1.1");
    // The build that wrote the file, whatever Java has told the platform.
    Xml::setAttr(
        root, "creator",
        Text::format("Wayvex: %s, build: %s, code: %s", BuildInfo::VERSION, BuildInfo::BUILD, BuildInfo::REVISION));

    TiXmlElement* trk = Xml::addElement(root, "trk");
    TiXmlElement* segment = Xml::addElement(trk, "trkseg");
    for (const TrackPoint& point : track.points) {
        addTrackPoint(segment, point);
        if (point.segmentEnd && &point != &track.points.back())
            segment = Xml::addElement(trk, "trkseg");
    }
    return Xml::print(document, Xml::Layout::TABBED);
}

/// A missing elevation or time is that of the previous point. An element without text counts as missing.
TrackPoint readTrackPoint(const TiXmlElement* element, const TrackPoint& previous)
{
    TrackPoint point{.latitude = Xml::getFloatAttr(element, "lat", 0),
                     .longitude = Xml::getFloatAttr(element, "lon", 0),
                     .elevation = previous.elevation,
                     .time = previous.time};
    const auto readValue = [&](const char* name, auto parse, auto& value) {
        if (const std::string text = Xml::getChildText(element, name); !text.empty())
            value = parse(text).value_or(0);
    };
    readValue("ele", Text::parseFloat, point.elevation);
    readValue("speed", Text::parseFloat, point.speed);
    readValue("course", Text::parseFloat, point.course);
    readValue("accuracy", Text::parseFloat, point.accuracy);
    readValue("precision", Text::parseInt, point.precision);
    Util::parseDateTime(Xml::getChildText(element, "time"), Util::DateTimeFormat::ISO_8601, point.time);
    return point;
}

void readTrack(const TiXmlElement* trk, UserTrack& track)
{
    TrackPoint point;
    for (const TiXmlElement* segment : Xml::children(trk, "trkseg")) {
        for (const TiXmlElement* element : Xml::children(segment, "trkpt")) {
            point = readTrackPoint(element, point);
            track.points.push_back(point);
        }
        if (!track.points.empty())
            track.points.back().segmentEnd = true;
    }
}

} // namespace

bool saveTrack(std::string_view name, const UserTrack& track, bool gzip)
{
    const std::string text = printTrack(track);
    IO::FileOutputStream file;
    if (!file.init(pathOf(name).c_str()))
        return false;
    if (gzip)
        file.writeBytes(IO::Zip::gzip(IO::asBytes(text)));
    else
        file.writeBytes(IO::asBytes(text));
    return file.close();
}

bool loadTrack(std::string_view name, UserTrack& track, bool append)
{
    const auto content = IO::FileManager::readFile(pathOf(name));
    if (!content)
        return false;
    // After an error the document still holds what came before it.
    TiXmlDocument document;
    Xml::load(IO::asText(*content), document);
    if (!append)
        track.points.clear();
    readTrack(Xml::child(Xml::child(&document, "gpx"), "trk"), track);
    return true;
}

} // namespace Track::GPXReader
