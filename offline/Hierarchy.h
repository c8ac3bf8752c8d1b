#pragma once

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"
#include "offline/JobId.h"
#include "pal/vboost/unordered.h"
#include "pal/vboost/vboost.h"

#include <array>

class TiXmlElement;

/// The model of the list of available maps, of the installed ones, and of the description inside each archive.
/// What the XML lacks takes its default. After `readFromStream` the stream's `hasFailed` tells of a damaged record.
namespace CacheDownload::Hierarchy {

/// The entry of an archive that describes its map.
inline constexpr const char* MAP_INFO_NAME = "mapinfo.xml";

/// Whether a path inside an archive or an extraction names a description, in a folder or at the top.
inline bool isMapInfoPath(std::string_view path)
{
    return path.substr(path.rfind('/') + 1) == MAP_INFO_NAME;
}

/// One downloadable archive.
struct Datasource {
    static Datasource createFromXml(const TiXmlElement* element, int version, const std::string& versionName);

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

    int32_t id = 0;
    int32_t defaultFlag = 0;
    std::string title;
    std::string subtitle;
    std::string url;
    uint64_t downloadSize = 0; ///< 0 when it is not known.
    uint64_t size = 0;         ///< Once extracted.
    int32_t version = 0;
    std::string versionName;

    /// What an installed one consists of, relative to the tile cache. Neither in the XML nor in the stream form.
    std::vector<std::string> files;

    bool operator==(const Datasource&) const = default;
};

struct Map {
    static Map createFromXml(const TiXmlElement* element);

    /// Reads an archive's description. Nothing unless it is a "map" document with a data source.
    static std::optional<Map> parse(IO::ByteSpan description);

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

    int32_t id = 0;
    std::string layer;
    std::array<float, 2> center{};
    std::string title;
    std::string subtitle;
    std::vector<Datasource> datasources;

    bool operator==(const Map&) const = default;
};

using Index = vboost::unordered_map<JobId, Datasource, JobId::Hasher>;

struct MapList {
    static MapList createFromXml(const TiXmlElement* root);

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

    /// Of two entries with one key, the later counts.
    [[nodiscard]] Index indexMapList() const;

    std::vector<Map> maps;

    bool operator==(const MapList&) const = default;
};

} // namespace CacheDownload::Hierarchy
