/*
 * Declares one listener for three engine interfaces, so that a single object can feed the
 * controller. Its only state of its own is the start-up reply, kept between two callbacks.
 */
#pragma once

#include "common/src/app/WayvexApp.h"
#include "common/src/io/Bytes.h"
#include "common/src/map/CameraListener.h"
#include "common/src/startup/StartupListener.h"

class AndroidController;

/// Follows the map view, the start-up exchange and the camera for the controller, which is its only owner.
class AndroidWayvexViewListener final : public WayvexApp::WayvexViewListener,
                                        public Startup::StartupListener,
                                        public Maps::CameraListener {
public:
    explicit AndroidWayvexViewListener(AndroidController& controller) : controller_(controller) {}

    void onWayvexViewInited() override;
    void onWayvexViewShutdown() override;

    void parseStartup(const TiXmlDocument& reply) override;
    void onStartupReady() override;

    void onCameraAzimuthChanged(float degrees) override;
    void onMapEvent(MapEvent event, int x, int y) override;
    void onCameraCenterStateChanged(bool centered) override;
    void onCameraRotateModeChanged(Maps::CameraRotationState mode) override;

private:
    // Not owned: the controller must outlive the calls made here.
    AndroidController& controller_;
    // Empty until parseStartup() has run; from then on it ends in a zero byte.
    IO::Bytes startupReply_;
};
