/*
 * Builds the text of a test layer: ten styles, then objectCount lines that take those styles in
 * turn, with the markup helpers joining the pieces into one document.
 */
#pragma once

#include "pal/core/Text.h"
#include "tests/common/ext/orvik/vmapsml/Markup.h"

namespace Bench {

/// A widget layer of named, styled lines of twelve positions, each with a balloon.
inline std::string largeLayer(int objectCount)
{
    using namespace Testing::Markup;
    constexpr int STYLE_COUNT = 10;
    constexpr int POSITION_COUNT = 12;

    std::string styles;
    for (int i = 0; i < STYLE_COUNT; ++i)
        styles += style("s" + std::to_string(i), icon("picture"));

    std::string objects;
    for (int i = 0; i < objectCount; ++i) {
        std::string positions;
        for (int j = 0; j < POSITION_COUNT; ++j)
            positions += Text::format(" %.6f %.6f", 20 + i * 1e-5 + j * 1.37e-4, 52 - i * 2e-5 + j * 0.91e-4);
        const std::string name = "Footpath " + std::to_string(i);
        objects += line(positions, tag("gml:name", name) + styledAs("s" + std::to_string(i % STYLE_COUNT)) +
                                       anyMetaData(tag("action", "open") + tag("balloon", tag("title", name))));
    }
    return document(representation(styles) + collection(objects));
}

} // namespace Bench
