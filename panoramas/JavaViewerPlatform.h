#pragma once

#include "panoramas/ViewerPlatform.h"

namespace StreetView {

/// The static methods of the Java classes `STVActivity` and `FontManager`.
class JavaViewerPlatform final : public ViewerPlatform {
public:
    /// As many entries as the record's count says, but no more than the text has letters, for a count from Java is not
    /// to be trusted with memory. Floats missing at the record's end read as 0.
    static std::vector<FontManager::MesuareInfo> readMeasures(IO::ByteSpan bytes, std::size_t letters);

    std::vector<FontManager::MesuareInfo> measureText(const FontManager::Font& font, const std::string& text) override;
    Image::SharedPtr createImageFromLetter(const FontManager::Font& font, const std::string& letter) override;

    bool isAndroid16() override;
    void showErrorMessageAndClose() override;
    void showPanoramsNotAvailableMessageAndClose() override;
};

} // namespace StreetView
