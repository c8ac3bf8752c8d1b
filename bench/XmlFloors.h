#pragma once

#include "bench/Ratio.h"

#include <expat.h>
#include <pugixml.hpp>
#include <tinyxml.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace Bench {

/// TinyXML's parse alone, the engine's parser doing only what the engine needs of it.
inline void parseWithTinyXml(const std::string& text)
{
    TiXmlDocument tree;
    tree.SetTabSize(0);
    tree.Parse(text.c_str());
    if (tree.Error())
        std::abort();
}

inline void parseWithPugixml(const std::string& text)
{
    pugi::xml_document tree;
    if (!tree.load_buffer(text.data(), text.size()))
        std::abort();
}

/// A stream of events and no tree; it looks at each attribute and piece of text, as a reader would.
inline void parseWithExpat(const std::string& text)
{
    struct Seen {
        size_t attributes = 0;
        size_t characters = 0;
    } seen;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &seen);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char** attributes) {
        for (; *attributes; attributes += 2)
            ++static_cast<Seen*>(data)->attributes;
    });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
        static_cast<Seen*>(data)->characters += static_cast<size_t>(length);
    });
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
        std::abort();
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(seen);
}

/// Prints the engine against TinyXML under `name` and `size`: the engine may take 30 % more than the parse alone for
/// what it builds from it. Against the two faster parsers, with their names between, it prints comparisons, which show
/// how far the engine is from the best parse; it does not use them and is not meant to match them.
template <class Engine>
void reportAgainstParsers(const std::string& name, const std::string& size, Engine&& engine, const std::string& text,
                          int rounds)
{
    constexpr double TARGET = 1.3;
    const auto tinyXml = [&] { parseWithTinyXml(text); };
    report(name + size, ratioOf(engine, tinyXml, rounds), TARGET);
    const std::pair<const char*, void (*)(const std::string&)> peers[] = {
        {"-pugixml", parseWithPugixml},
        {"-expat", parseWithExpat},
    };
    for (const auto& [peer, parse] : peers) {
        const auto floor = [&] { parse(text); };
        compare(name + peer + size, ratioOf(engine, floor, rounds));
    }
}

} // namespace Bench
