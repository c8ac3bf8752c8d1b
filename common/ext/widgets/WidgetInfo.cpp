/*
 * Holds the stream forms of the small widget records and the rule that sorts a package's URLs into
 * local, remote and broken.
 */
#include "common/ext/widgets/WidgetInfo.h"

#include "common/src/io/InputStream.h"
#include "common/src/io/OutputStream.h"
#include "pal/core/Log.h"

namespace Widget {

void WidgetInfo::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(type);
    out.writeString(path);
    out.writeString(localStylesUrl);
}

WidgetUrl::WidgetUrl(const std::string& text)
{
    constexpr std::string_view PREFIX = "widget://";
    // The bare prefix names no file, so the type stays `URL_TYPE_BROKEN` and the URL empty, just
    // as for empty text.
    if (text == PREFIX) {
        kdLogFormatMessage("WidgetProvider.cpp. parseUrl()[url contains just prefix: %s]", text.c_str());
    } else if (text.starts_with(PREFIX)) {
        type_ = URL_TYPE_LOCAL;
        url_ = text.substr(PREFIX.size());
    } else if (!text.empty()) {
        // No scheme is checked: any other text that isn't empty counts as HTTP.
        type_ = URL_TYPE_HTTP;
        url_ = text;
    }
}

void WidgetUrl::readFromStream(IO::InputStream& in)
{
    type_ = static_cast<Type>(in.readInt());
    url_ = in.readString();
}

void WidgetUrl::writeToStream(IO::OutputStream& out) const
{
    out.writeInt(type_);
    out.writeString(url_);
}

void LayerRequestActionInfo::readFromStream(IO::InputStream& in)
{
    actionName = in.readString();
    url.readFromStream(in);
    layerKind = static_cast<LayerKind>(in.readInt());
}

} // namespace Widget
