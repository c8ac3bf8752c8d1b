#pragma once

#include "pal/core/ListenerList.h"
#include "search/cards/CardRecords.h"

#include <cstdint>

namespace Orvik {

class MapObject;

class MapObjectListener {
public:
    virtual ~MapObjectListener() = default;
    virtual void onMapObjectChanged(MapObject& object) = 0;
};

/// One search result: a point with titles, typed text fields and, for streets and organisations, records.
/// Changes of the position, the titles, the icon and the fields are announced to listeners. One thread at a time.
class MapObject {
public:
    /// The numbers are stored.
    enum FieldType : int {
        FIELD_KIND = 1,
        FIELD_NAME = 2,
        FIELD_FULL_ADDRESS = 3,
        FIELD_ADDRESS = 4,
        FIELD_POSTAL_CODE = 5,
        FIELD_CATEGORY = 6,
        FIELD_URL = 7,
        FIELD_ID = 8,
        FIELD_HOUSE_REQUEST = 9,
        FIELD_UNVERIFIED = 10,
        FIELD_UNIQUE_KEY = 12,
        FIELD_ADVERT_TITLE = 15,
        FIELD_ADVERT_TEXT = 16,
        FIELD_ADVERT_EXTRA = 17,
        FIELD_ADVERT_DISCLAIMER = 18,
        FIELD_ADVERT_URL = 19,
    };

    static constexpr unsigned NO_ZOOM_ID = 999;

    /// The stored form ends after the fields up to this version; `write` writes that of the later ones.
    static constexpr unsigned LAST_VERSION_WITHOUT_RECORDS = 6;

    explicit MapObject(const Vertex2i& position);
    MapObject(IO::InputStream& in, unsigned version);

    [[nodiscard]] const Vertex2i& getPos() const { return position_; }
    [[nodiscard]] const std::string& getTitle() const { return title_; }
    [[nodiscard]] const std::string& getBalloonSubTitle() const { return balloonSubTitle_; }
    [[nodiscard]] const std::string& getCardSubTitle() const { return cardSubTitle_; }
    [[nodiscard]] int getIconId() const { return iconId_; }
    void setPos(const Vertex2i& position) { change(position_, position); }
    void setTitle(std::string title) { change(title_, std::move(title)); }
    void setBalloonSubTitle(std::string subtitle) { change(balloonSubTitle_, std::move(subtitle)); }
    void setCardSubTitle(std::string subtitle) { change(cardSubTitle_, std::move(subtitle)); }
    void setIconId(int iconId) { change(iconId_, iconId); }

    /// Fields keep their order, and a type may come any number of times.
    void addField(FieldType type, std::string value);
    [[nodiscard]] std::vector<std::string> getFields(FieldType type) const;

    /// Empty when there is none.
    [[nodiscard]] std::string getFirstField(FieldType type) const;

    /// Empties the fields and the titles.
    void flush();

    [[nodiscard]] unsigned getZoomId() const { return zoomId_; }
    [[nodiscard]] const auto& getHouses() const { return houses_; }
    [[nodiscard]] const auto& getPhones() const { return phones_; }
    [[nodiscard]] const auto& getFeatures() const { return features_; }
    [[nodiscard]] const auto& getRating() const { return rating_; }
    [[nodiscard]] const auto& getHours() const { return hours_; }
    [[nodiscard]] const auto& getSourceLinks() const { return sourceLinks_; }
    void setZoomId(unsigned zoomId) { zoomId_ = zoomId; }
    void setHouses(vboost::shared_ptr<const Annotation::Houses> houses) { houses_ = std::move(houses); }
    void addPhone(Annotation::OrganizationPhone phone) { phones_.push_back(std::move(phone)); }
    void addFeature(Annotation::Feature feature) { features_.push_back(std::move(feature)); }
    void setRating(vboost::shared_ptr<const Annotation::Rating> rating) { rating_ = std::move(rating); }
    void setHours(vboost::shared_ptr<const Annotation::Hours> hours) { hours_ = std::move(hours); }
    void setSourceLinks(std::vector<Annotation::SourceLink> links) { sourceLinks_ = std::move(links); }

    void addListener(vboost::weak_ptr<MapObjectListener> listener) { listeners_.addOnce(std::move(listener)); }
    void notifyListeners();

    /// The changes between these two are announced once, at the end. Brackets do not nest.
    void beginUpdate() { updating_ = true; }
    void endUpdate();

    /// The CRC-32 of the position, the icon and the fields. Inside an update bracket it may be stale.
    [[nodiscard]] uint32_t getHash() const { return hash_; }
    void updateHash();

    /// By the unique keys when both have one; otherwise by position, name and full address.
    bool operator==(const MapObject& other) const;

    /// Neither carries the listeners or the source links over.
    void copy(MapObject& target) const;
    [[nodiscard]] vboost::shared_ptr<MapObject> clone() const;

    /// The stored form has no icon and no source links, and holds at most 255 bytes of each title and field.
    void write(IO::OutputStream& out) const;

    /// False when the stream ends within the titles.
    bool read(IO::InputStream& in, unsigned version);

private:
    template <class Value>
    void change(Value& member, Value value)
    {
        member = std::move(value);
        notifyListeners();
    }

    void announce();
    void readRecords(IO::InputStream& in);

    Pal::SnapshotWeakListenerList<MapObjectListener> listeners_;
    Vertex2i position_;
    std::vector<std::pair<FieldType, std::string>> fields_;
    std::string title_;
    std::string balloonSubTitle_;
    std::string cardSubTitle_;
    int iconId_ = -1;
    bool updating_ = false;
    bool changedWhileUpdating_ = false;
    uint32_t hash_ = 0;
    unsigned zoomId_ = NO_ZOOM_ID;
    vboost::shared_ptr<const Annotation::Houses> houses_;
    std::vector<Annotation::OrganizationPhone> phones_;
    std::vector<Annotation::Feature> features_;
    vboost::shared_ptr<const Annotation::Rating> rating_;
    vboost::shared_ptr<const Annotation::Hours> hours_;
    std::vector<Annotation::SourceLink> sourceLinks_;
};

} // namespace Orvik
