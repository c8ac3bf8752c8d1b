#pragma once

#include "android/map/AndroidController.h"
#include "common/src/jams/JamsController.h"

/// Passes the traffic score on to the controller that owns it.
class AndroidInformerChangedListener final : public Maps::JamsController::InformerChangedListener {
public:
    explicit AndroidInformerChangedListener(const AndroidController& controller) : controller_(controller) {}

    void onInformerChanged(bool shown, Jams::InformerColor color, int value) override
    {
        controller_.onInformerChanged(shown, color, value);
    }

private:
    const AndroidController& controller_;
};
