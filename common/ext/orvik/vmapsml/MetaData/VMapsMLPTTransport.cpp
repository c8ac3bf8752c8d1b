#include "common/ext/orvik/vmapsml/MetaData/VMapsMLPTTransport.h"

#include "common/ext/orvik/vmapsml/Common/TagReader.h"
#include "common/ext/orvik/vmapsml/Common/VMapsMLTags.h"
#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"
#include "common/src/util/EnumWords.h"

namespace Orvik {

VMapsMLPTTransport::SharedPtr VMapsMLPTTransport::createWithTag(const TiXmlElement* element,
                                                                const VMapsMLDelegate::SharedPtr& delegate,
                                                                const VMapsMLErrorCollector::SharedPtr& errors)
{
    const TagReader tag(element, delegate, errors);
    const char* id = tag.required(MT_ID).text();
    const char* name = tag.required(MT_NAME).text();
    const char* typeWord = tag.required(MT_TYPE).text();
    if (tag.failed())
        return nullptr;
    const VMapsMLPTTransportType type = transportTypeForString(typeWord, errors);
    if (tag.judgeByCollector())
        return nullptr;

    VMapsMLColor::SharedPtr color;
    if (const TiXmlElement* colorTag = tag.child(MT_STYLE) ? tag.required(MT_STYLE).child(MT_COLOR) : nullptr) {
        color = VMapsMLColor::createWithTag6(colorTag, delegate, errors);
        tag.judgeByCollector();
    }
    return tag.make<VMapsMLPTTransport>(type, id, name, color);
}

VMapsMLPTTransportType VMapsMLPTTransport::transportTypeForString(std::string_view word,
                                                                  const VMapsMLErrorCollector::SharedPtr& errors)
{
    static constexpr std::string_view WORDS[] = {"underground", "bus", "trolleybus", "tramway", "minibus"};

    if (const auto type = Util::enumForWord<VMapsMLPTTransportType>(WORDS, word))
        return *type;
    errors->raise<VMapsMLInvalidFormatError>();
    return VMapsMLPTTransportType::UNKNOWN;
}

IO::OutputStream& VMapsMLPTTransport::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(static_cast<int32_t>(type));
    out.writeString(id);
    out.writeString(name);
    out.writeBool(color != nullptr);
    return color ? color->writeToStream(out) : out;
}

IO::InputStream& VMapsMLPTTransport::readFromStream(IO::InputStream& in)
{
    type = static_cast<VMapsMLPTTransportType>(in.readInt());
    in.readString(id);
    in.readString(name);
    if (in.readByte() == 0)
        return in;
    color = vboost::make_shared<VMapsMLColor>();
    return color->readFromStream(in);
}

} // namespace Orvik
