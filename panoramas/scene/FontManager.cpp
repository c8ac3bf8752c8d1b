/*
 * Repairs the text, has the typesetter measure it, and pairs each measured code point with a
 * cached texture. Each texture holds an accessor that calls the typesetter again whenever the
 * image is asked for.
 */
#include "panoramas/scene/FontManager.h"

#include <utf8.h>

#include <iterator>

namespace StreetView {

namespace {

class FontTextureAccessor final : public Render::Texture::Accessor {
public:
    FontTextureAccessor(FontManager::Typesetter& typesetter, const FontManager::Font& font, std::string letter)
        : typesetter_(typesetter)
        , font_(font)
        , letter_(std::move(letter))
    {}

    Image::SharedPtr getImage() override { return typesetter_.createImageFromLetter(font_, letter_); }

private:
    FontManager::Typesetter& typesetter_;
    // A copy, as is the letter, because the image can be asked for after the call that made the
    // texture has returned.
    FontManager::Font font_;
    std::string letter_;
};

/// Each byte that is no part of a valid sequence becomes U+FFFD.
std::string repaired(const std::string& text)
{
    std::string valid;
    for (auto next = text.begin(); next != text.end();) {
        const auto invalid = utf8::find_invalid(next, text.end());
        valid.append(next, invalid);
        if (invalid == text.end())
            break;
        // One bad byte is replaced at a time, so "a", 0xFF, "b" becomes three code points, and
        // text that was not empty stays so.
        valid += "\uFFFD";
        next = std::next(invalid);
    }
    return valid;
}

} // namespace

std::vector<FontManager::LetterInfo> FontManager::getStringTextures(const Font& font, const std::string& text)
{
    if (text.empty())
        return {};
    const std::string valid = repaired(text);
    std::vector<LetterInfo> letters;
    auto next = valid.begin();
    for (const MesuareInfo& measure : typesetter_.measureText(font, valid)) {
        if (next == valid.end())
            break;
        const auto first = next;
        // Checks no bounds, and needs none: repaired has left only whole sequences.
        utf8::unchecked::next(next);
        letters.push_back(
            {.position = measure.pen - Vertex2f(0, measure.top), .texture = textureOf(font, {first, next})});
    }
    return letters;
}

vboost::shared_ptr<Render::Texture> FontManager::textureOf(const Font& font, const std::string& letter)
{
    using Render::Texture;
    // A new key gets a null entry here, which is filled in place through the reference.
    auto& texture = textures_[{font.size, font.outlined, letter}];
    if (!texture) {
        texture =
            vboost::make_shared<Texture>(vboost::make_shared<FontTextureAccessor>(typesetter_, font, letter),
                                         Texture::Filter::NEAREST, Texture::WrapMode::CLAMP, Texture::WrapMode::CLAMP);
    }
    return texture;
}

} // namespace StreetView
