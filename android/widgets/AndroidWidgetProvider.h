/*
 * Declares the handler that stands between the widget engine and Java: the engine calls the
 * overridden callbacks, and they call the listener. The only state is the reference to that
 * listener.
 */
#pragma once

#include "common/ext/widgets/WidgetHandler.h"
#include "pal/jni/Jni.h"

namespace IO {
class OutputStream;
}

/// Hands the results of a widget provider to a Java listener, each as a record.
class AndroidWidgetProvider final : public Widget::WidgetHandler {
public:
    explicit AndroidWidgetProvider(jobject listener) : listener_(listener) {}

    void onLayerObtained(const Widget::WidgetLayer& layer, const Widget::LayerRequestActionInfo& action) override;
    void onPublicTransportLayerObtained(const Widget::WidgetPublicTransportLayer& layer,
                                        const Widget::LayerRequestActionInfo& action) override;
    void onConfigObtained(const Widget::WidgetConfig& config) override;
    void onDescriptionObtained(const Widget::WidgetDescription& description) override;
    void onDescriptionsObtained(const std::vector<Widget::WidgetDescription>& descriptions) override;
    void onCustomDescriptionsObtained(const std::vector<Widget::WidgetDescription>& descriptions) override;
    void onError() override;

private:
    // These templates can be defined in the .cpp because they are private and used only there.
    template <class Write>
    void send(const char* method, Write write) const;
    template <class Layer>
    void sendLayer(const char* method, const Layer& layer, const Widget::LayerRequestActionInfo& action) const;

    // Global, so that it stays valid after the native call that passed the listener has returned.
    Jni::GlobalRef<> listener_;
};
