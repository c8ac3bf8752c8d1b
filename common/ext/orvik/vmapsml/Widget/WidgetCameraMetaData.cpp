#include "common/ext/orvik/vmapsml/Widget/WidgetCameraMetaData.h"

#include "common/src/io/Collections.h"
#include "common/src/io/XmlUtils.h"

#include <tinyxml.h>

namespace Widget {

WidgetCameraMetaData::SharedPtr WidgetCameraMetaData::createWithTag(const TiXmlElement* element)
{
    using namespace Util::XmlUtils;

    auto camera = vboost::make_shared<WidgetCameraMetaData>();
    for (const TiXmlElement* direction : children(child(element, "directions"), "direction"))
        camera->directions_.push_back(getValueAsInt(direction));
    if (const TiXmlElement* speed = child(element, "speed"))
        camera->speed_ = getValueAsInt(speed);
    if (const TiXmlElement* kind = child(element, "kind"))
        camera->kind_ = getValueAsInt(kind);
    return camera;
}

void WidgetCameraMetaData::writeToStream(IO::OutputStream& out) const
{
    const auto writeInt = [&](int32_t value) { out.writeInt(value); };
    IO::writeCollection(out, directions_, writeInt);
    IO::writeOptional(out, speed_, writeInt);
    IO::writeOptional(out, kind_, writeInt);
}

} // namespace Widget
