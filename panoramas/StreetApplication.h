#pragma once

#include "panoramas/JavaViewerPlatform.h"
#include "panoramas/StreetView.h"

namespace StreetView {

/// Remembers where the next viewer is to start, and builds it. It outlives its views. Main thread only.
class StreetApplication {
public:
    /// The one that the application runs; null outside its initApp() and shutdownApp().
    [[nodiscard]] static StreetApplication* get() { return gApp; }

    void initApp() { gApp = this; }
    void shutdownApp()
    {
        if (gApp == this)
            gApp = nullptr;
    }

    void setupStartPointAndDirection(float latitude, float longitude, float direction)
    {
        start_ = {.position = {.lat = latitude, .lon = longitude}, .direction = direction};
    }

    [[nodiscard]] vboost::shared_ptr<BaseView> createView()
    {
        return vboost::make_shared<StreetView>(start_, platform_);
    }

private:
    static inline StreetApplication* gApp = nullptr;

    JavaViewerPlatform platform_;
    StartPoint start_;
};

} // namespace StreetView
