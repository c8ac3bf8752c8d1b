#pragma once

#include "search/cards/MapObject.h"

namespace Annotation {

/// A card: the view of one search result that Java gets. It has no state of its own, and reads the map object
/// whenever it is asked.
class Annotation {
public:
    using Field = Orvik::MapObject::FieldType;

    explicit Annotation(vboost::shared_ptr<Orvik::MapObject> mapObject) : mapObject_(std::move(mapObject)) {}
    virtual ~Annotation() = default;

    [[nodiscard]] virtual std::string getTitle() const { return mapObject_->getTitle(); }
    [[nodiscard]] std::string getSubtitle() const { return mapObject_->getCardSubTitle(); }
    [[nodiscard]] const Vertex2i& getPosition() const { return mapObject_->getPos(); }
    [[nodiscard]] std::string getSingleField(Field type) const { return mapObject_->getFirstField(type); }
    [[nodiscard]] std::string getKind() const { return getSingleField(Field::FIELD_KIND); }
    [[nodiscard]] unsigned getZoomId() const { return mapObject_->getZoomId(); }
    [[nodiscard]] const vboost::shared_ptr<Orvik::MapObject>& getMapObject() const { return mapObject_; }

    virtual void writeToStream(IO::OutputStream& out) const;

private:
    vboost::shared_ptr<Orvik::MapObject> mapObject_;
};

/// The card of a house, a street or a locality.
class AddressAnnotation final : public Annotation {
public:
    using List = std::vector<vboost::shared_ptr<AddressAnnotation>>;
    using Annotation::Annotation;

    [[nodiscard]] const auto& getHouses() const { return getMapObject()->getHouses(); }

    /// The query that finds the houses of a street.
    [[nodiscard]] std::string getHouseRequest() const { return getSingleField(Field::FIELD_HOUSE_REQUEST); }

    /// By title and subtitle.
    [[nodiscard]] bool equals(const AddressAnnotation& other) const;

    void writeToStream(IO::OutputStream& out) const override;

    /// Appends the cards that equal none before them.
    static void copyUnique(List& target, const List& source);
};

class OrganizationAnnotation final : public Annotation {
public:
    using List = std::vector<vboost::shared_ptr<OrganizationAnnotation>>;
    using Annotation::Annotation;

    /// The name field, where there is one.
    [[nodiscard]] std::string getTitle() const override;

    [[nodiscard]] std::string getId() const { return getSingleField(Field::FIELD_ID); }
    [[nodiscard]] std::string getAddress() const { return getSingleField(Field::FIELD_ADDRESS); }
    [[nodiscard]] std::string getPostalCode() const { return getSingleField(Field::FIELD_POSTAL_CODE); }
    [[nodiscard]] std::string getFullAddress() const { return getSingleField(Field::FIELD_FULL_ADDRESS); }
    [[nodiscard]] std::string getUrl() const { return getSingleField(Field::FIELD_URL); }
    [[nodiscard]] auto getUrls() const { return getMapObject()->getFields(Field::FIELD_URL); }
    [[nodiscard]] auto getCategories() const { return getMapObject()->getFields(Field::FIELD_CATEGORY); }
    [[nodiscard]] bool isUnverified() const { return getSingleField(Field::FIELD_UNVERIFIED) == "1"; }
    [[nodiscard]] Advertisement getAdvertisement() const;

    /// Always empty: the hours are in getOpeningHours.
    [[nodiscard]] static std::string getHours() { return {}; }
    [[nodiscard]] const auto& getOpeningHours() const { return getMapObject()->getHours(); }
    [[nodiscard]] const auto& getPhones() const { return getMapObject()->getPhones(); }
    [[nodiscard]] const auto& getFeatures() const { return getMapObject()->getFeatures(); }
    [[nodiscard]] const auto& getRating() const { return getMapObject()->getRating(); }
    [[nodiscard]] const auto& getSourceLinks() const { return getMapObject()->getSourceLinks(); }

    void writeToStream(IO::OutputStream& out) const override;

    /// Appends the cards whose id is new. All those without an id count as one.
    static void copyUnique(List& target, const List& source);
};

} // namespace Annotation
