#pragma once

#include "common/src/render/Texture.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace StreetView {

/// Turns text into one texture for each letter. The platform draws a letter once, and again only after a lost context.
class FontManager {
public:
    /// The platform decides what a size means in pixels, and what an outlined letter looks like.
    struct Font {
        int size = 0;
        bool outlined = false;

        bool operator==(const Font&) const = default;
    };

    /// The pen's position at a letter, and how far above it the letter's picture begins.
    struct MesuareInfo {
        Vertex2f pen;
        float top = 0;
    };

    /// The platform's text drawing. Text is valid UTF-8 and not empty.
    class Typesetter {
    public:
        /// One entry for each code point; fewer after a failure.
        virtual std::vector<MesuareInfo> measureText(const Font& font, const std::string& text) = 0;

        /// RGBA; null after a failure.
        virtual Image::SharedPtr createImageFromLetter(const Font& font, const std::string& letter) = 0;

    protected:
        ~Typesetter() = default;
    };

    struct LetterInfo {
        /// Of the picture's top-left corner, within the text.
        Vertex2f position;
        vboost::shared_ptr<Render::Texture> texture;
    };

    /// The typesetter must outlive every texture that is handed out.
    explicit FontManager(Typesetter& typesetter) : typesetter_(typesetter) {}

    /// Takes any bytes. Letters that the platform does not measure are left out.
    std::vector<LetterInfo> getStringTextures(const Font& font, const std::string& text);

private:
    using Key = std::tuple<int, bool, std::string>;

    vboost::shared_ptr<Render::Texture> textureOf(const Font& font, const std::string& letter);

    Typesetter& typesetter_;
    std::map<Key, vboost::shared_ptr<Render::Texture>> textures_;
};

} // namespace StreetView
