#pragma once

#include "common/ext/widgets/WidgetInfo.h"

#include <optional>
#include <string_view>

class TiXmlDocument;

namespace Widget {

/// What a package says about itself in "widget.xml", in one language.
struct WidgetDescription {
    WidgetInfo info;
    int32_t widgetVersion = 0;
    int32_t apiVersion = 0;
    std::string author;
    std::string id;
    std::string name;
    std::string textDescription;
    std::string changeLog;
    bool hidden = false;

    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetDescriptionParser {
    /// Takes the texts of the first language that is a prefix of `locale`. There is no fallback: without such a
    /// language, as without an author or an id, there is no description.
    static std::optional<WidgetDescription> parseDescription(const TiXmlDocument& document, const WidgetInfo& info,
                                                             std::string_view locale);
};

} // namespace Widget
