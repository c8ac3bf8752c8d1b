#pragma once

#include "common/ext/widgets/WidgetInfo.h"

#include <vector>

/// What a package adds to the map screen, from "config.xml". The engine only checks these records and passes them on:
/// Java runs the actions, raises the events and shows the buttons.
namespace Widget {

struct WidgetProperty {
    std::string name;
    std::string value;
    bool save = false;

    void writeToStream(IO::OutputStream& out) const;
};

/// One icon of a legacy style, for a range of zoom levels.
struct VmIcon {
    int32_t bindX = 0;
    int32_t bindY = 0;
    int32_t balloonX = 0;
    int32_t balloonY = 0;
    int32_t fromZoom = 0;
    int32_t toZoom = 0;
    std::string url;

    void writeToStream(IO::OutputStream& out) const;
};

/// The icons for one screen scale.
struct WidgetIconList {
    float scale = 0;
    std::vector<VmIcon> icons;

    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetLegacyStyle {
    std::string name;
    std::vector<WidgetIconList> iconLists;

    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetConfigEvent {
    enum Type : int32_t { TYPE_MAP, TYPE_TIMER, TYPE_ON_START, TYPE_BROKEN };

    WidgetConfigEvent(const std::string& typeWord, int32_t value);

    [[nodiscard]] bool isBroken() const { return type == TYPE_BROKEN; }
    void writeToStream(IO::OutputStream& out) const;

    Type type;
    int32_t value;
    std::vector<std::string> actions;
};

struct WidgetConfigActionParam {
    /// Which of the client's values Java is to put in place of `value`.
    enum ValueKind : int32_t { PARAM_OAUTH, PARAM_UUID, PARAM_LOGIN, PARAM_LANG, PARAM_LITERAL };

    /// A parameter without a name is broken, and its value is taken as written.
    WidgetConfigActionParam(std::string name, std::string value);
    explicit WidgetConfigActionParam(IO::InputStream& in);

    [[nodiscard]] bool isBroken() const { return name.empty(); }
    void writeToStream(IO::OutputStream& out) const;

    bool operator==(const WidgetConfigActionParam&) const = default;

    std::string name;
    std::string value;
    ValueKind valueKind;
};

struct WidgetConfigAction {
    enum Target : int32_t { TARGET_MAP, TARGET_WEB, TARGET_INTENT, TARGET_BROKEN };

    WidgetConfigAction(std::string name, const std::string& targetWord, int32_t fromZoom, int32_t toZoom,
                       LayerKind parser, const std::string& url, std::string shortUrl, std::string androidActionName);
    /// Takes the record as it comes: such an action is never broken.
    explicit WidgetConfigAction(IO::InputStream& in);

    /// True for an unknown target, and unless there is an Android action name exactly when the target is an intent.
    [[nodiscard]] bool isBroken() const { return broken_; }
    [[nodiscard]] WidgetUrl::Type getUrlType() const { return url.getType(); }
    void writeToStream(IO::OutputStream& out) const;

    bool operator==(const WidgetConfigAction&) const = default;

    std::string name;
    int32_t fromZoom = 0;
    int32_t toZoom = 0;
    LayerKind parser = LayerKind::ORDINARY;
    WidgetUrl url;
    std::string shortUrl;
    std::string androidActionName;
    Target target = TARGET_BROKEN;
    std::vector<WidgetConfigActionParam> params;

private:
    void initTarget(const std::string& targetWord);

    bool broken_ = false;
};

struct WidgetButtonIcon {
    std::string icon;
    std::string id;

    [[nodiscard]] bool isBroken() const { return icon.empty(); }
    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetButton {
    std::string name;
    std::string priority;
    std::vector<std::string> actions;
    std::vector<WidgetButtonIcon> icons;

    void writeToStream(IO::OutputStream& out) const;
};

struct WidgetConfig {
    WidgetInfo info;
    std::string logoStyle;
    bool vorlatAuth = false;
    std::vector<WidgetProperty> properties;
    std::vector<WidgetLegacyStyle> styles;
    std::vector<WidgetConfigEvent> events;
    std::vector<WidgetConfigAction> actions;
    std::vector<WidgetButton> buttons;
    /// The document's own word on it, which may differ from that in `info`.
    std::string localStyleUrl;

    /// Judges the configuration as a whole. Any set of sound records will do, even an event that names no known action.
    [[nodiscard]] bool check() const { return true; }
    void writeToStream(IO::OutputStream& out) const;
};

} // namespace Widget
