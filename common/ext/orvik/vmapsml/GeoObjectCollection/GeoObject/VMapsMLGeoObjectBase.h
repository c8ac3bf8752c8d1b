#pragma once

#include "common/ext/orvik/vmapsml/Common/VMapsMLRect.h"
#include "common/ext/orvik/vmapsml/MetaData/VMapsMLMetaData.h"
#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyles.h"

namespace Orvik {

class TagReader;

enum class VMapsMLGeoObjectType { BASE, COLLECTION, POINT, LINE_STRING };

/// What collections, points and line strings have in common. Immutable, except that a placeholder style is filled
/// when the document's styles are resolved. A bare base object never stands in a document.
class VMapsMLGeoObjectBase {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLGeoObjectBase>;

    VMapsMLGeoObjectBase(std::string id, std::string description, VMapsMLStyle::SharedPtr style,
                         VMapsMLRect::SharedPtr boundedBy, std::vector<std::string> names,
                         std::vector<VMapsMLMetaData::SharedPtr> metaData);
    virtual ~VMapsMLGeoObjectBase() = default;

    /// Metadata is read by the delegate alone, and is skipped without one.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLStyles::SharedPtr& styles,
                                   const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);

    /// The children of a geo-object element that its parsers read, the first of each name, found in one pass.
    struct Children {
        const TiXmlElement* boundedBy;
        const TiXmlElement* description;
        const TiXmlElement* firstName;
        const TiXmlElement* firstMetaData;
        const TiXmlElement* style;
        const TiXmlElement* point;
        const TiXmlElement* lineString;
    };
    static Children childrenOf(const TagReader& object);

    /// What `createWithTag` reads, as the base of a point or line string that is built from it in place. The outcome
    /// is judged by `object`, the element's reader; after a failure the value is empty.
    static VMapsMLGeoObjectBase readWithTag(const TagReader& object, const Children& children,
                                            const VMapsMLStyles::SharedPtr& styles,
                                            const VMapsMLDelegate::SharedPtr& delegate,
                                            const VMapsMLErrorCollector::SharedPtr& errors);
    /// Needs a delegate, which writes the metadata.
    virtual void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                const VMapsMLErrorCollector::SharedPtr& errors) const;

    [[nodiscard]] virtual VMapsMLGeoObjectType getGeoObjectType() const { return VMapsMLGeoObjectType::BASE; }

    [[nodiscard]] const std::string& getId() const { return id_; }
    [[nodiscard]] const std::string& getDescription() const { return description_; }
    [[nodiscard]] const std::vector<std::string>& getNames() const { return names_; }
    /// Null when the object has none, like the rectangle.
    [[nodiscard]] const VMapsMLStyle::SharedPtr& getStyle() const { return style_; }
    [[nodiscard]] const VMapsMLRect::SharedPtr& getBoundedByRect() const { return boundedBy_; }
    [[nodiscard]] const std::vector<VMapsMLMetaData::SharedPtr>& getMetaData() const { return metaData_; }

    /// The first metadata object if it is a `T`, else null.
    template <class T>
    [[nodiscard]] const T* firstMetaData() const
    {
        return metaData_.empty() ? nullptr : dynamic_cast<const T*>(metaData_.front().get());
    }

    /// Of the metadata only the count is compared.
    bool operator==(const VMapsMLGeoObjectBase& other) const;

protected:
    VMapsMLGeoObjectBase(const VMapsMLGeoObjectBase&) = default;
    VMapsMLGeoObjectBase(VMapsMLGeoObjectBase&&) = default;

private:
    std::string id_;
    std::string description_;
    VMapsMLStyle::SharedPtr style_;
    VMapsMLRect::SharedPtr boundedBy_;
    std::vector<std::string> names_;
    std::vector<VMapsMLMetaData::SharedPtr> metaData_;
};

} // namespace Orvik
