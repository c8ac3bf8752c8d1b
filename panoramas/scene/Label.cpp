/*
 * Lays out a line of text as separate letters and lists those that overlap the visible area.
 */
#include "panoramas/scene/Label.h"

#include "panoramas/scene/Renderer.h"

namespace StreetView::UI {

int Label::getNativeFontSize(FontSize size)
{
    switch (size) {
    case FontSize::SMALL:
        return 9;
    case FontSize::HOUSE:
        return 20;
    case FontSize::STREET:
        return 25;
    }
    return 21;
}

void Label::setText(FontSize size, const std::string& text, bool outlined)
{
    const FontManager::Font font{.size = getNativeFontSize(size), .outlined = outlined};
    // No native size is 0, as it is in a new label's font, so the first call gets past this test.
    if (font == font_ && text == text_)
        return;
    font_ = font;
    text_ = text;
    letters_ = fonts_.getStringTextures(font, text);
    // Reaches to the right edge of the last letter, and is as high as that letter's picture.
    fullSize_ =
        letters_.empty() ? Vertex2f() : Vertex2f(letters_.back().position.x, 0) + sizeOf(*letters_.back().texture);
    visibleArea_ = fullSize_;
}

void Label::fillRenderObjects(RenderObjects& objects) const
{
    for (const auto& [start, texture] : letters_) {
        const Vertex2f end = start + sizeOf(*texture);
        // With a visible width of 50, a letter from 45 to 57 is listed and one that starts at 50
        // is not.
        if (end.x > 0 && start.x < visibleArea_.x && end.y > 0 && start.y < visibleArea_.y)
            objects.labels.push_back({.position = topLeft_ + start, .texture = texture});
    }
}

} // namespace StreetView::UI
