#pragma once

#include "common/src/view/Clickable.h"

#include <functional>

namespace Overlay {

class NativeOverlayRenderList;

/// The overlays that the embedding application draws over the map. They are asked before the camera about every press.
/// This base stands for having none. Main thread only.
class NativeOverlayController : public Clickable, public Updatable {
public:
    using SharedPtr = vboost::shared_ptr<NativeOverlayController>;
    using Factory = std::function<SharedPtr()>;

    /// Decides what create() makes for each later map.
    static void setFactory(Factory factory);

    /// Never null.
    [[nodiscard]] static SharedPtr create();

    /// What to draw in this frame; may be null.
    virtual vboost::shared_ptr<NativeOverlayRenderList> obtainRenderList() { return {}; }

    /// Closes an open balloon.
    virtual void hideBallonIfNeed() {}
};

} // namespace Overlay
