#pragma once

#include "panoramas/scene/FontManager.h"

namespace StreetView {

/// What the viewer needs of the application around it. Main thread only.
class ViewerPlatform : public FontManager::Typesetter {
public:
    virtual ~ViewerPlatform() = default;

    /// On that version of the system the viewer shows no spinner.
    virtual bool isAndroid16() = 0;

    /// The viewer keeps running until its job is stopped.
    virtual void showErrorMessageAndClose() = 0;
    virtual void showPanoramsNotAvailableMessageAndClose() = 0;
};

} // namespace StreetView
