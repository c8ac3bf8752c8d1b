#pragma once

#include "panoramas/scene/FontManager.h"
#include "panoramas/scene/RenderObjects.h"

namespace StreetView::UI {

/// One line of text on the screen.
class Label {
public:
    enum class FontSize { SMALL = 1, HOUSE = 2, STREET = 3 };

    explicit Label(FontManager& fonts) : fonts_(fonts) {}

    static int getNativeFontSize(FontSize size);

    /// Costs only a comparison while nothing changes. New text is visible whole.
    void setText(FontSize size, const std::string& text, bool outlined);

    [[nodiscard]] const Vertex2f& getFullSize() const { return fullSize_; }
    void updateTopLeftCorner(const Vertex2f& corner) { topLeft_ = corner; }

    /// A letter that overlaps this area is drawn whole, and any other not at all.
    void updateVisibleArea(const Vertex2f& size) { visibleArea_ = size; }

    void fillRenderObjects(RenderObjects& objects) const;

private:
    FontManager& fonts_;
    FontManager::Font font_;
    std::string text_;
    std::vector<FontManager::LetterInfo> letters_;
    Vertex2f topLeft_;
    Vertex2f fullSize_;
    Vertex2f visibleArea_;
};

} // namespace StreetView::UI
