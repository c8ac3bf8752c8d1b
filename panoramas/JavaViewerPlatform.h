#pragma once

#include "panoramas/ViewerPlatform.h"

namespace StreetView {

/// The static methods of the Java classes `STVActivity` and `FontManager`.
class JavaViewerPlatform final : public ViewerPlatform {
public:
    /// The entries that a record from Java holds whole, whatever its count says.
    static std::vector<FontManager::MesuareInfo> readMeasures(IO::ByteSpan bytes);

    std::vector<FontManager::MesuareInfo> measureText(const FontManager::Font& font, const std::string& text) override;
    Image::SharedPtr createImageFromLetter(const FontManager::Font& font, const std::string& letter) override;

    bool isAndroid16() override;
    void showErrorMessageAndClose() override;
    void showPanoramsNotAvailableMessageAndClose() override;
};

} // namespace StreetView
