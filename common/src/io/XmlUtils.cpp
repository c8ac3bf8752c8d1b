/*
 * Turns outside text, streams and gzipped bytes into TinyXML trees, and reads, builds and prints
 * such trees. Each load overload ends either in loadGuarded, which lets the guard judge the text
 * before the parse, or in refuse, which leaves an error in the document. The readers rest on
 * child, findAttr and getText, which put up with a null element, and hand numbers to the Text
 * parsers. The functions that add nodes or attributes need a real parent or element.
 */
#include "common/src/io/XmlUtils.h"

#include "common/src/io/Gzip.h"
#include "common/src/io/XmlGuard.h"
#include "pal/core/Log.h"
#include "pal/core/Text.h"

#include <tinyxml.h>

namespace Util {

// The flag is never cleared, so a handler accepts one collection in its lifetime. By the time
// parseTagCollections has a second one refused, the items of the first have already been
// delivered.
bool SingleTagCollectionHelper::onCollectionTag(const TiXmlElement* collection)
{
    if (!collection)
        return false;
    if (seen_) {
        kdLogFormatMessage("Several <%s> tags", collection->Value());
        return false;
    }
    seen_ = true;
    return true;
}

namespace XmlUtils {
namespace {

bool refuse(TiXmlDocument& document, int error)
{
    // TinyXML keeps the first error it is given, so an older one has to go or it would hide this
    // one.
    document.ClearError();
    document.SetError(error, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    return false;
}

// The parse appends to the nodes that the document already has, so hand in an empty one.
bool loadGuarded(const XmlGuard& guard, TiXmlDocument& document)
{
    if (!guard.isSafeToParse())
        return refuse(document, TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
    parse(guard, document);
    return !document.Error();
}

const char* textOf(const TiXmlElement* element)
{
    return element ? element->GetText() : nullptr;
}

} // namespace

void parse(const XmlGuard& guard, TiXmlDocument& document)
{
    // Nothing reads the rows and columns of nodes or errors, and counting them costs a fifth of the parse.
    document.SetTabSize(0);
    document.Parse(guard.paddedText());
}

bool load(std::string_view text, TiXmlDocument& document)
{
    // The temporary guard, and the padded copy in it, live until the whole call has returned,
    // which is as long as the parser reads them.
    return loadGuarded(XmlGuard(text), document);
}

bool load(IO::InputStream* stream, TiXmlDocument& document)
{
    // A missing stream and a failed read look the same to the caller: both report the error for an
    // empty document.
    const std::optional<IO::Bytes> bytes = stream ? stream->readAll() : std::nullopt;
    return bytes ? load(IO::asText(*bytes), document) : refuse(document, TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
}

bool load(IO::ByteSpan bytes, bool gzipped, const Pal::SizeCap& cap, TiXmlDocument& document)
{
    // Plain bytes are padded by the guard, whose room is kept from one reply to the next, rather than copied by unpack.
    if (!gzipped || IO::Zip::isPlain(bytes))
        return cap.admits(bytes.size()) ? load(IO::asText(bytes), document)
                                        : refuse(document, TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
    // The guard borrows the unpacked text instead of copying it, so the zero bytes it needs must
    // already follow that text.
    static_assert(IO::Zip::Unpacked::TERMINATOR_BYTES >= XmlGuard::PADDING_BYTES);
    const std::optional<IO::Zip::Unpacked> unpacked = IO::Zip::unpack(bytes, cap);
    return unpacked ? loadGuarded(XmlGuard::overPadded(unpacked->text()), document)
                    : refuse(document, TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
}

const TiXmlElement* child(const TiXmlNode* parent, const char* name)
{
    if (!parent)
        return nullptr;
    return name ? parent->FirstChildElement(name) : parent->FirstChildElement();
}

const TiXmlElement* nextSibling(const TiXmlElement* element, const char* name)
{
    if (!element)
        return nullptr;
    return name ? element->NextSiblingElement(name) : element->NextSiblingElement();
}

std::string_view nameOf(const TiXmlElement* element)
{
    return element ? element->Value() : "";
}

std::optional<std::string_view> findAttr(const TiXmlElement* element, const char* name)
{
    // An empty attribute still counts as found and gives an empty view, not nothing. The view
    // points into the element and lasts no longer than the attribute's value.
    if (const char* value = element ? element->Attribute(name) : nullptr)
        return value;
    return std::nullopt;
}

std::optional<int> findIntAttr(const TiXmlElement* element, const char* name)
{
    return Text::parseInt(findAttr(element, name).value_or(""));
}

std::optional<float> findFloatAttr(const TiXmlElement* element, const char* name)
{
    return Text::parseFloat(findAttr(element, name).value_or(""));
}

std::optional<double> findDoubleAttr(const TiXmlElement* element, const char* name)
{
    return Text::parseDouble(findAttr(element, name).value_or(""));
}

std::string getStringAttr(const TiXmlElement* element, const char* name, std::string_view fallback)
{
    return std::string(findAttr(element, name).value_or(fallback));
}

int getIntAttr(const TiXmlElement* element, const char* name, int fallback)
{
    // Unlike in getStringAttr, the fallback also covers a value that is present but is no number,
    // such as "abc".
    return findIntAttr(element, name).value_or(fallback);
}

float getFloatAttr(const TiXmlElement* element, const char* name, float fallback)
{
    return findFloatAttr(element, name).value_or(fallback);
}

bool getBoolAttr(const TiXmlElement* element, const char* name)
{
    const std::string_view value = findAttr(element, name).value_or("0");
    return value != "0" && !Text::equalsIgnoringCase(value, "false");
}

std::string getText(const TiXmlElement* element, std::string_view fallback)
{
    // Text that comes after a child element does not count, so the fallback is used there too.
    const char* text = textOf(element);
    return std::string(text ? text : fallback);
}

int getValueAsInt(const TiXmlElement* element)
{
    return Text::parseInt(getText(element)).value_or(0);
}

float getValueAsFloat(const TiXmlElement* element)
{
    return Text::parseFloat(getText(element)).value_or(0);
}

double getValueAsDouble(const TiXmlElement* element)
{
    return Text::parseDouble(getText(element)).value_or(0);
}

std::string getChildText(const TiXmlElement* element, const char* tag)
{
    return getText(child(element, tag));
}

std::optional<std::string> findChildText(const TiXmlElement* element, const char* tag)
{
    const TiXmlElement* found = child(element, tag);
    return found ? std::optional(getText(found)) : std::nullopt;
}

bool getChildValueAsInt(const TiXmlElement* element, const char* tag, int& value)
{
    const TiXmlElement* found = child(element, tag);
    // A child whose text is no number still counts as found, and sets the value to 0.
    if (found)
        value = getValueAsInt(found);
    return found != nullptr;
}

bool getChildValueAsUInt(const TiXmlElement* element, const char* tag, unsigned& value)
{
    int number = 0;
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!getChildValueAsInt(element, tag, number) || number < 0)
        return false;
    value = static_cast<unsigned>(number);
    return true;
}

bool getChildValueAsString(const TiXmlElement* element, const char* tag, std::string& value)
{
    const TiXmlElement* found = child(element, tag);
    if (found)
        value = getText(found);
    return found != nullptr;
}

// Collections come in document order, each followed by its own items before the next one. An empty
// collection is still announced, and when there is none at all the handler alone decides the
// result.
bool parseTagCollections(const char* collectionTag, const char* itemTag, const TiXmlElement* parent,
                         TagCollectionHandler& handler)
{
    if (!child(parent, collectionTag))
        return handler.onCollectionTagNotFound();
    for (const TiXmlElement* collection : children(parent, collectionTag)) {
        if (!handler.onCollectionTag(collection))
            return false;
        for (const TiXmlElement* item : children(collection, itemTag)) {
            if (!handler.onItemTag(item))
                return false;
        }
    }
    return true;
}

void addDeclaration(TiXmlDocument& document, const char* encoding)
{
    // Goes behind whatever the document already holds, so call this before adding the root
    // element.
    document.LinkEndChild(new TiXmlDeclaration("1.0", encoding, ""));
}

TiXmlElement* addElement(TiXmlNode* parent, const char* name)
{
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

TiXmlElement* addTextElement(TiXmlNode* parent, const char* name, std::string_view text)
{
    TiXmlElement* element = addElement(parent, name);
    addText(element, text);
    return element;
}

void addText(TiXmlElement* parent, std::string_view text)
{
    // The view need not end in a zero byte, hence the copy. Pass the text unescaped: the printer
    // escapes it, so "&amp;" would come out as "&amp;amp;".
    parent->LinkEndChild(new TiXmlText(std::string(text).c_str()));
}

void setAttr(TiXmlElement* element, const char* name, std::string_view value)
{
    element->SetAttribute(name, std::string(value).c_str());
}

void setIntAttr(TiXmlElement* element, const char* name, int64_t value)
{
    setAttr(element, name, std::to_string(value));
}

void setFloatAttr(TiXmlElement* element, const char* name, double value, int decimals)
{
    setAttr(element, name, Text::format("%.*f", decimals, value));
}

std::string print(const TiXmlNode& node, Layout layout)
{
    TiXmlPrinter printer;
    if (layout == Layout::COMPACT)
        printer.SetStreamPrinting();
    else if (layout == Layout::TABBED)
        printer.SetIndent("\t");
    node.Accept(&printer);
    // The characters belong to the printer, so they are copied out before it goes.
    return printer.CStr();
}

std::string escape(std::string_view text)
{
    std::string escaped;
    TiXmlBase::EncodeString(std::string(text), &escaped);
    return escaped;
}

} // namespace XmlUtils

} // namespace Util
