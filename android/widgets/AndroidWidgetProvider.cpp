/*
 * Turns each widget result into one call on the Java listener. Results are written into a byte
 * buffer by send, and layers get there through sendLayer, which adds the name of the action;
 * onError alone carries no record. The Java methods are named by strings, so a method renamed in
 * Java is noticed only at run time.
 */
#include "android/widgets/AndroidWidgetProvider.h"

#include "android/bridge/ByteBufferOutputStream.h"
#include "common/ext/widgets/WidgetConfig.h"
#include "common/ext/widgets/WidgetDescription.h"
#include "common/ext/widgets/WidgetLayer.h"
#include "common/src/io/Collections.h"
#include "pal/core/Log.h"

using namespace Widget;

// The named method must take a single ByteBuffer and return void, whatever the record holds.
template <class Write>
void AndroidWidgetProvider::send(const char* method, Write write) const
{
    Jni::call(listener_, method, "(Ljava/nio/ByteBuffer;)V", recordForJava(write));
}

template <class Layer>
void AndroidWidgetProvider::sendLayer(const char* method, const Layer& layer,
                                      const LayerRequestActionInfo& action) const
{
    // The action's name comes after the layer, so Java has to read the whole layer before it can
    // tell which action was answered.
    send(method, [&](IO::OutputStream& out) {
        layer.writeToStream(out);
        out.writeString(action.actionName);
    });
}

void AndroidWidgetProvider::onLayerObtained(const WidgetLayer& layer, const LayerRequestActionInfo& action)
{
    sendLayer("onLayerObtained", layer, action);
}

void AndroidWidgetProvider::onPublicTransportLayerObtained(const WidgetPublicTransportLayer& layer,
                                                           const LayerRequestActionInfo& action)
{
    sendLayer("onPublicTransportLayerObtained", layer, action);
}

void AndroidWidgetProvider::onConfigObtained(const WidgetConfig& config)
{
    send("onConfigObtained", [&](IO::OutputStream& out) { config.writeToStream(out); });
}

void AndroidWidgetProvider::onDescriptionObtained(const WidgetDescription& description)
{
    send("onDescriptionObtained", [&](IO::OutputStream& out) { description.writeToStream(out); });
}

void AndroidWidgetProvider::onDescriptionsObtained(const std::vector<WidgetDescription>& descriptions)
{
    // The list goes over in one buffer and one call, and an empty list is still reported.
    send("onDescriptionsObtained", [&](IO::OutputStream& out) { IO::writeRecords(out, descriptions); });
}

void AndroidWidgetProvider::onCustomDescriptionsObtained(const std::vector<WidgetDescription>& descriptions)
{
    send("onCustomDescriptionsObtained", [&](IO::OutputStream& out) { IO::writeRecords(out, descriptions); });
}

void AndroidWidgetProvider::onError()
{
    kdLogFormatMessage("AndroidWidgetProvider::onError()[]");
    Jni::call(listener_, "onError", "()V");
}
