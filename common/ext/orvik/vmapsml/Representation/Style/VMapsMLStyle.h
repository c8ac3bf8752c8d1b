#pragma once

#include "common/ext/orvik/vmapsml/Representation/Style/VMapsMLStyleComponents.h"

#include <array>
#include <mutex>
#include <optional>

namespace Orvik {

/// A named style: the icon, the stroke and the balloon offset of a geo object at each zoom level.
///
/// A style that is not known yet is a placeholder, which `applyStyle` later fills in place, so that everyone who
/// refers to it holds the final object from the start. Nothing else may read a style during that call; apart from it,
/// a style may be used on any thread, also while its parent is being set.
class VMapsMLStyle {
public:
    using SharedPtr = vboost::shared_ptr<VMapsMLStyle>;

    static constexpr int ZOOM_LEVEL_COUNT = 23;
    /// Ancestors beyond this many are neither resolved nor consulted.
    static constexpr int MAX_GENERATIONS = 32;

    /// What a style says about one zoom level, or about all. A null part says nothing.
    struct Look {
        VMapsMLIconStyle::SharedPtr icon;
        VMapsMLLineStyle::SharedPtr line;
        VMapsMLXYPair::SharedPtr balloonOffset;
    };

    struct Definition {
        std::string parentStyleRef;
        bool hasBalloon = false;
        Look defaults;
        /// For the zoom levels from 1 up.
        std::array<Look, ZOOM_LEVEL_COUNT> overrides;
    };

    /// Makes a placeholder.
    explicit VMapsMLStyle(std::string name) : name_(std::move(name)) {}
    VMapsMLStyle(std::string name, Definition definition);

    static SharedPtr createEmptyStyleWithName(std::string name);

    /// A style of that name in the service's memory cache, or else the delegate's, is returned in place of the
    /// element's own, which is then not read.
    static SharedPtr createWithTag(const TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                                   const VMapsMLErrorCollector::SharedPtr& errors);
    void serializeToTag(TiXmlElement* element, const VMapsMLDelegate::SharedPtr& delegate,
                        const VMapsMLErrorCollector::SharedPtr& errors) const;
    /// Writes the parts that `look` has as children of `element`.
    static void serializeToTag(TiXmlElement* element, const Look& look, const VMapsMLDelegate::SharedPtr& delegate,
                               const VMapsMLErrorCollector::SharedPtr& errors);
    /// Writes them into a `repr:Overwrite` for these zoom levels; an empty look writes nothing.
    static void serializeToTag(TiXmlElement* element, int minZoom, int maxZoom, const Look& look,
                               const VMapsMLDelegate::SharedPtr& delegate,
                               const VMapsMLErrorCollector::SharedPtr& errors);

    /// The style name in "#name". A reference into another document, "doc#name", is a name as a whole.
    static std::optional<std::string> nameInReference(std::string_view reference);
    static std::string referenceTo(const std::string& name);

    /// Becomes a copy of `other`.
    void applyStyle(const SharedPtr& other);

    [[nodiscard]] const std::string& getName() const { return name_; }
    [[nodiscard]] bool isPlaceholder() const { return definition_ == nullptr; }
    [[nodiscard]] bool hasBalloon() const { return definition().hasBalloon; }
    [[nodiscard]] const std::string& getParentStyleRef() const { return definition().parentStyleRef; }

    [[nodiscard]] SharedPtr getParentStyle() const;
    void setParentStyle(SharedPtr parent);
    /// True when the style names a parent that has not been linked.
    [[nodiscard]] bool lacksParent() const { return !getParentStyleRef().empty() && !getParentStyle(); }

    /// The level's own value, else the default, else the parent's answer, else null.
    [[nodiscard]] VMapsMLIconStyle::SharedPtr getIconStyleAtZoomLevel(uint8_t zoom) const;
    [[nodiscard]] VMapsMLXYPair::SharedPtr getBalloonStyleAtZoomLevel(uint8_t zoom) const;

    /// Compares content and ancestry, not names.
    bool operator==(const VMapsMLStyle& other) const { return equals(other, MAX_GENERATIONS); }

private:
    [[nodiscard]] const Definition& definition() const;
    [[nodiscard]] bool equals(const VMapsMLStyle& other, int generations) const;
    template <class Part>
    Part lookUp(Part Look::*part, uint8_t zoom, int generations) const;

    std::string name_;
    vboost::shared_ptr<const Definition> definition_;
    mutable std::mutex parentMutex_;
    SharedPtr parentStyle_;
};

using StylesMap = StringMap<VMapsMLStyle::SharedPtr>;

} // namespace Orvik
