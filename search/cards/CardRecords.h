#pragma once

#include "common/src/math/Vertex.h"
#include "pal/vboost/vboost.h"

#include <optional>
#include <string>
#include <vector>

namespace IO {
class InputStream;
class OutputStream;
} // namespace IO

/// The records that hang off a search result, each with its stream form (docs/formats/search.md).
/// A reader goes into a new record, and checks nothing: a short stream leaves zeros and empty texts.
namespace Annotation {

/// A world point as Java reads it: the number of coordinates, then x and y.
void writePoint(IO::OutputStream& out, const Vertex2i& point);

struct House {
    std::string name;
    Vertex2i position;
};

/// The houses of a street.
struct Houses {
    int zoomId = 0;
    std::vector<House> houses;

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);
};

struct OrganizationPhone {
    std::string type;
    std::string info;
    std::string number;

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);
};

enum FeatureType : int {
    FEATURE_ENUM = 0, ///< Any number of values.
    FEATURE_TEXT = 1, ///< One value.
    FEATURE_BOOL = 2, ///< One value, whose text is "1" for yes.
};

struct TextValue {
    std::string id;
    std::string text;
};

/// Something that an organisation offers, such as a cuisine or wifi.
class Feature {
public:
    Feature() = default;
    Feature(FeatureType type, std::string id, std::string name);

    [[nodiscard]] FeatureType getType() const { return type_; }
    [[nodiscard]] const std::string& getId() const { return id_; }
    [[nodiscard]] const std::string& getName() const { return name_; }
    [[nodiscard]] const std::vector<TextValue>& getValues() const { return values_; }
    void addTextValue(TextValue value) { values_.push_back(std::move(value)); }

    /// For the one value of a text or yes/no feature.
    void setValue(TextValue value) { addTextValue(std::move(value)); }

    /// The first value; null when the reply gave none.
    [[nodiscard]] const TextValue* getTextValue() const { return values_.empty() ? nullptr : &values_.front(); }
    [[nodiscard]] bool getBoolValue() const { return !values_.empty() && values_.front().text == "1"; }

    /// Whether it belongs to the short form of the card. Enum features never do.
    [[nodiscard]] bool isPreview() const { return preview_; }
    void setPreview(bool preview) { preview_ = preview; }

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);

private:
    FeatureType type_ = FEATURE_ENUM;
    std::string id_;
    std::string name_;
    std::vector<TextValue> values_;
    bool preview_ = false;
};

struct Rating {
    int ratings = 0;
    int reviews = 0;
    float score = 0;

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);
};

struct TimeValue {
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const TimeValue&) const = default;
};

enum IntervalKind : int { INTERVAL_TIMED = 0, INTERVAL_TWENTY_FOUR_HOURS = 1, INTERVAL_UNAVAILABLE = 2 };

struct TimeInterval {
    IntervalKind kind = INTERVAL_UNAVAILABLE;
    TimeValue from{}; ///< Both times mean something only in a timed interval.
    TimeValue to{};
};

/// Days that have the same intervals.
struct Availability {
    int days = 0; ///< A bit for each day, from Monday in bit 0.
    std::vector<TimeInterval> intervals;
};

enum HoursStatus : int { HOURS_OPEN = 0, HOURS_CLOSED = 1, HOURS_NO_STATUS = 2 };

struct Hours {
    std::vector<std::string> texts;
    std::vector<Availability> availabilities;
    HoursStatus status = HOURS_NO_STATUS;
    std::optional<TimeValue> statusTime; ///< Until when the status holds.

    void writeToStream(IO::OutputStream& out) const;
    void readFromStream(IO::InputStream& in);
};

/// Who supplied the data of an organisation.
struct Source {
    std::optional<std::string> name;
    std::optional<std::string> uri;
};

struct SourceLink {
    enum SourceKind : int { SOURCE_PARTNER = 0, SOURCE_PROVIDER = 1, SOURCE_OTHER = 2 };

    vboost::shared_ptr<const Source> source; ///< Never null.
    SourceKind kind = SOURCE_OTHER;
    std::optional<std::string> href; ///< The organisation's page at the source.

    void writeToStream(IO::OutputStream& out) const;
};

struct Advertisement {
    std::string title;
    std::string text;
    std::string extra;
    std::vector<std::string> disclaimers;
    std::string url;

    void writeToStream(IO::OutputStream& out) const;
};

} // namespace Annotation
