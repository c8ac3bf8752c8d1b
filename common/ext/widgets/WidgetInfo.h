#pragma once

#include "pal/vboost/vboost.h"

#include <cstdint>
#include <string>

namespace IO {
class InputStream;
class OutputStream;
} // namespace IO

/// The records of this folder, and the documents they come from, are described in docs/formats/widgets.md.
namespace Widget {

/// Names one widget package.
struct WidgetInfo {
    /// Records carry these numbers. In its requests, Java numbers the two the other way round.
    enum StoringType : int32_t { STORING_TYPE_RESOURCES, STORING_TYPE_ZIP };

    StoringType type = STORING_TYPE_RESOURCES;
    /// A zip file, or a prefix of resource names that ends with its own slash.
    std::string path;
    /// Empty when the package has no styles of its own.
    std::string localStylesUrl;

    void writeToStream(IO::OutputStream& out) const;
};

/// Where a package points: at one of its own files, which "widget://" marks, or at anything else.
class WidgetUrl {
public:
    enum Type : int32_t { URL_TYPE_LOCAL, URL_TYPE_HTTP, URL_TYPE_BROKEN };

    WidgetUrl() = default;
    explicit WidgetUrl(const std::string& text);

    [[nodiscard]] Type getType() const { return type_; }
    /// A local one lacks its prefix.
    [[nodiscard]] const std::string& getUrl() const { return url_; }

    /// Takes the type as it comes, even one that has no name.
    void readFromStream(IO::InputStream& in);
    void writeToStream(IO::OutputStream& out) const;

    bool operator==(const WidgetUrl&) const = default;

private:
    Type type_ = URL_TYPE_BROKEN;
    std::string url_;
};

/// How the metadata of a layer is read. Other numbers may come from a package; they end in an error.
enum class LayerKind : int32_t { ORDINARY, PUBLIC_TRANSPORT };

/// Java's request for a layer. It comes back with the result.
struct LayerRequestActionInfo {
    std::string actionName;
    WidgetUrl url;
    LayerKind layerKind = LayerKind::ORDINARY;

    void readFromStream(IO::InputStream& in);
};

} // namespace Widget
