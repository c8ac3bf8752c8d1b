/*
 * Describes to a device how vertices lie in memory, and offers a ready vertex type that supplies
 * its own description.
 */
#pragma once

#include "common/src/math/Vertex.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace Render::API {

enum class VertexElementType { FLOAT1, FLOAT2, FLOAT3, FLOAT4, SHORT2, SHORT3, SHORT4, UNSIGNED_BYTE4 };

/// Tells the device where a vertex keeps what. Parameters of any other usage than these three are ignored.
struct VertexDeclaration {
    static constexpr std::string_view USAGE_POSITION = "vPosition";
    static constexpr std::string_view USAGE_COLOR = "vColor";
    static constexpr std::string_view USAGE_TEXCOORD = "vTexCoord";

    struct VertexParam {
        // A view, so the text must outlive the declaration.
        std::string_view usage;
        VertexElementType type;
        // In bytes from the start of the vertex.
        int offset;
    };

    // Bytes from one vertex to the next.
    int stride = 0;
    std::vector<VertexParam> params;
};

template <typename Position, typename TexCoord = Vertex2f>
struct PositionTexture {
    static_assert(std::is_same_v<Position, Vertex2f> || std::is_same_v<Position, Vertex3f>);
    static_assert(std::is_same_v<TexCoord, Vertex2f>);

    Position position;
    TexCoord texCoord;

    static const VertexDeclaration& getDeclaration()
    {
        constexpr auto positionType =
            std::is_same_v<Position, Vertex2f> ? VertexElementType::FLOAT2 : VertexElementType::FLOAT3;
        // Static because the GLES1 device keeps only a pointer to it. With a position of three
        // packed floats, the texture coordinates start at byte 12 and the stride is 20.
        static const VertexDeclaration declaration{
            sizeof(PositionTexture),
            {{VertexDeclaration::USAGE_POSITION, positionType, 0},
             {VertexDeclaration::USAGE_TEXCOORD, VertexElementType::FLOAT2, sizeof(Position)}}};
        return declaration;
    }
};

} // namespace Render::API
