#pragma once

#include "common/src/io/Bytes.h"
#include "pal/core/SizeCap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace IO {
class InputStream;
}

namespace Util {

class XmlGuard;

/// Receives the walk of XmlUtils::parseTagCollections; any false ends it with false.
class TagCollectionHandler {
public:
    virtual ~TagCollectionHandler() = default;

    virtual bool onCollectionTag(const TiXmlElement* collection) = 0;
    virtual bool onItemTag(const TiXmlElement* item) = 0;
    virtual bool onCollectionTagNotFound() = 0;
};

/// A handler for a collection that may appear only once.
class SingleTagCollectionHelper : public TagCollectionHandler {
public:
    explicit SingleTagCollectionHelper(bool resultWhenMissing) : resultWhenMissing_(resultWhenMissing) {}

    bool onCollectionTag(const TiXmlElement* collection) override;
    bool onCollectionTagNotFound() override { return resultWhenMissing_; }

private:
    bool seen_ = false;
    bool resultWhenMissing_;
};

/// Loading, reading and writing XML. Numbers never depend on the process locale, as TinyXML's own do.
/// Every reader takes a null element as one without attributes, text or children, so that lookups can be chained.
namespace XmlUtils {

/// The only way in for outside text: it passes the guard of XmlGuard.h first. On false the document holds the error.
bool load(std::string_view text, TiXmlDocument& document);
bool load(IO::InputStream* stream, TiXmlDocument& document);

/// Gzipped bytes are unpacked first, and fail when that makes more than the cap; plain ones fail beyond it.
bool load(IO::ByteSpan bytes, bool gzipped, const Pal::SizeCap& cap, TiXmlDocument& document);

/// Parses text that the guard has found safe, for a caller that reports the guard's refusal in its own way.
void parse(const XmlGuard& guard, TiXmlDocument& document);

/// The first child element, or the next sibling element, of that name; of any name when it is null.
const TiXmlElement* child(const TiXmlNode* parent, const char* name = nullptr);
const TiXmlElement* nextSibling(const TiXmlElement* element, const char* name = nullptr);

/// The range that `children` returns.
class ElementRange {
public:
    ElementRange(const TiXmlElement* first, const char* name) : element_(first), name_(name) {}

    [[nodiscard]] ElementRange begin() const { return *this; }
    [[nodiscard]] std::nullptr_t end() const { return nullptr; }

    const TiXmlElement* operator*() const { return element_; }
    void operator++() { element_ = nextSibling(element_, name_); }
    bool operator==(std::nullptr_t) const { return element_ == nullptr; }

private:
    const TiXmlElement* element_;
    const char* name_;
};

/// `for (const TiXmlElement* item : children(list, "item"))`; all child elements when the name is null.
inline ElementRange children(const TiXmlNode* parent, const char* name = nullptr)
{
    return {child(parent, name), name};
}

/// The tag name, with its prefix.
std::string_view nameOf(const TiXmlElement* element);

/// Nothing when the attribute is absent or, for the numbers, does not begin with one that the type can hold.
std::optional<std::string_view> findAttr(const TiXmlElement* element, const char* name);
std::optional<int> findIntAttr(const TiXmlElement* element, const char* name);
std::optional<float> findFloatAttr(const TiXmlElement* element, const char* name);
std::optional<double> findDoubleAttr(const TiXmlElement* element, const char* name);

std::string getStringAttr(const TiXmlElement* element, const char* name, std::string_view fallback = {});
int getIntAttr(const TiXmlElement* element, const char* name, int fallback);
float getFloatAttr(const TiXmlElement* element, const char* name, float fallback);

/// False when absent, "0" or "false" in any case; true for everything else, even "no".
bool getBoolAttr(const TiXmlElement* element, const char* name);

/// The element's first child, when that is text.
std::string getText(const TiXmlElement* element, std::string_view fallback = {});

/// The number that the text begins with, or 0.
int getValueAsInt(const TiXmlElement* element);
float getValueAsFloat(const TiXmlElement* element);
double getValueAsDouble(const TiXmlElement* element);

/// The text of the first child of that name. Where there is no such child: nothing, or an empty text.
std::optional<std::string> findChildText(const TiXmlElement* element, const char* tag);
std::string getChildText(const TiXmlElement* element, const char* tag);

/// False, leaving the value alone, when there is no such child (or its value is negative, for the unsigned one).
bool getChildValueAsInt(const TiXmlElement* element, const char* tag, int& value);
bool getChildValueAsUInt(const TiXmlElement* element, const char* tag, unsigned& value);
bool getChildValueAsString(const TiXmlElement* element, const char* tag, std::string& value);

/// Walks every `collectionTag` child of the parent, and every `itemTag` child of those.
bool parseTagCollections(const char* collectionTag, const char* itemTag, const TiXmlElement* parent,
                         TagCollectionHandler& handler);

/// Appends a declaration of version 1.0.
void addDeclaration(TiXmlDocument& document, const char* encoding = "UTF-8");

/// These append to the parent, which owns the new node.
TiXmlElement* addElement(TiXmlNode* parent, const char* name);
TiXmlElement* addTextElement(TiXmlNode* parent, const char* name, std::string_view text);
void addText(TiXmlElement* parent, std::string_view text);

void setAttr(TiXmlElement* element, const char* name, std::string_view value);
void setIntAttr(TiXmlElement* element, const char* name, int64_t value);
void setFloatAttr(TiXmlElement* element, const char* name, double value, int decimals = 6);

enum class Layout {
    INDENTED, ///< An element a line, four spaces a level.
    TABBED,   ///< An element a line, a tab a level.
    COMPACT,  ///< No white space between elements.
};

std::string print(const TiXmlNode& node, Layout layout = Layout::INDENTED);

/// Makes text safe as character data or an attribute value, for XML that is put together by hand.
std::string escape(std::string_view text);

} // namespace XmlUtils

} // namespace Util
