/*
 * Implements the device on the fixed functions of OpenGL ES 1.1. State setters pass their values
 * to GL at once and record them in the base class. Array pointers are set only at a draw, from the
 * vertex source and declaration current by then, so those two may be set in either order. Programs
 * are made by name from a list of creators; the current one is applied when set, reverted when
 * replaced, and given the array constants that the device does not handle itself.
 */
#include "common/src/render/gles1/GraphicsDeviceImpl.h"

#include "common/src/math/Matrix.h"
#include "common/src/render/gles1/Objects.h"
#include "common/src/render/gles1/Programs.h"
#include "common/src/util/Logger.h"

#include <GLES/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Render::API {

// The base class's factory is defined beside this implementation, so linking it decides which
// device callers get. The constructor calls GL, so the context must be current already.
vboost::shared_ptr<GraphicsDevice> GraphicsDevice::create()
{
    return vboost::make_shared<GLES1::GraphicsDeviceImpl>();
}

namespace GLES1 {

namespace {

// These tables are indexed by the value of an enumerator, so their order has to match the enums.
// `SHORT3`, for example, is number 5 and finds `GL_SHORT` and a count of 3.
constexpr std::array<GLenum, 10> BLEND_FACTOR = {
    GL_SRC_COLOR,           GL_DST_COLOR,           GL_SRC_ALPHA,           GL_DST_ALPHA, GL_ONE_MINUS_SRC_COLOR,
    GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE,       GL_ZERO};
constexpr std::array<GLenum, 8> CMP = {GL_ALWAYS, GL_EQUAL,  GL_GREATER, GL_GEQUAL,
                                       GL_LESS,   GL_LEQUAL, GL_NEVER,   GL_NOTEQUAL};
constexpr std::array<GLenum, 7> PRIMITIVE = {GL_TRIANGLES,  GL_TRIANGLE_FAN, GL_TRIANGLE_STRIP, GL_LINES,
                                             GL_LINE_STRIP, GL_LINE_LOOP,    GL_POINTS};
constexpr std::array<GLenum, 8> TYPE_TYPE = {GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT,
                                             GL_SHORT, GL_SHORT, GL_SHORT, GL_UNSIGNED_BYTE};
constexpr std::array<GLint, 8> TYPE_COUNT = {1, 2, 3, 4, 2, 3, 4, 4};

// Ties a usage to its GL array and to the function that sets its pointer. The three functions
// share one signature, so the type of the first serves for all.
struct ClientArray {
    std::string_view usage;
    GLenum name;
    decltype(&glVertexPointer) setPointer;
};

constexpr std::array<ClientArray, 3> CLIENT_ARRAYS = {{
    {VertexDeclaration::USAGE_POSITION, GL_VERTEX_ARRAY, glVertexPointer},
    {VertexDeclaration::USAGE_COLOR, GL_COLOR_ARRAY, glColorPointer},
    {VertexDeclaration::USAGE_TEXCOORD, GL_TEXTURE_COORD_ARRAY, glTexCoordPointer},
}};

struct DeclaredProgram {
    std::string_view name;
    GraphicsDeviceImpl::ProgramCreator creator;
};

// Gives each program class a plain function of the same type, which the list can hold as a
// pointer.
template <typename Made>
vboost::shared_ptr<ProgramImpl> creator()
{
    return vboost::make_shared<Made>();
}

// Built on the first call, so a program can be declared while other globals are still being
// initialised. The built-in programs come first and thus win over later ones of the same name;
// they also count towards `MAX_PROGRAMS`, leaving room for 29 more.
std::vector<DeclaredProgram>& declaredPrograms()
{
    static std::vector<DeclaredProgram> programs = {{ProgramNames::COLOR, creator<ColorProgram>},
                                                    {ProgramNames::TEXTURE, creator<TextureProgram>},
                                                    {ProgramNames::LIGHTING, creator<LightingProgram>}};
    return programs;
}

// There is no range check, so the value must be a declared enumerator.
template <typename Table, typename Enum>
auto lookUp(const Table& table, Enum value)
{
    return table[static_cast<std::size_t>(value)];
}

void setEnabled(GLenum capability, bool enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

/// GL takes an offset into the bound buffer in the guise of a pointer, so `base` may be null.
const void* offsetBy(const void* base, std::size_t bytes)
{
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(base) + bytes);
}

// GL returns null on failure, for instance without a current context, and null must not reach a
// `%s`.
const char* glText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// GL applies a load to the matrix mode chosen last, so the mode is selected each time.
void loadMatrix(GLenum mode, const float* elements)
{
    glMatrixMode(mode);
    glLoadMatrixf(elements);
}

} // namespace

GraphicsDeviceImpl::GraphicsDeviceImpl()
{
    Logger::log(Logger::LEVEL_INFO, "GLES1");
    Logger::log(Logger::LEVEL_INFO, "GL Renderer: %s", glText(GL_RENDERER));
    Logger::log(Logger::LEVEL_INFO, "GL Vendor: %s", glText(GL_VENDOR));
    Logger::log(Logger::LEVEL_INFO, "GL Version: %s", glText(GL_VERSION));

    // Rows come without padding. With GL's default alignment of 4, an RGB row of 3 pixels, 9 bytes
    // long, would be read as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_TEXTURE_2D);
    // Brings GL in line with `arrayEnabled_`, which starts all false. `assignPointers` acts only
    // on changes, so an array left enabled by an earlier device would otherwise stay on.
    for (const ClientArray& array : CLIENT_ARRAYS)
        glDisableClientState(array.name);
    setBlendState({});
    setDepthStencilState({});
    setRasterizerState({});
    setViewport({});
    setScissorRect({});
}

void GraphicsDeviceImpl::declareProgram(std::string_view name, ProgramCreator creator)
{
    if (declaredPrograms().size() < MAX_PROGRAMS)
        declaredPrograms().push_back({name, creator});
}

// Reading the error also clears it in GL. With `skip`, GL is not asked, a pending error stays
// pending and the result is false.
bool GraphicsDeviceImpl::checkError(bool skip)
{
    const GLenum error = skip ? GL_NO_ERROR : glGetError();
    if (error != GL_NO_ERROR)
        Logger::log(Logger::LEVEL_ERROR, "glGetError(): %x", error);
    return error != GL_NO_ERROR;
}

vboost::shared_ptr<VertexBuffer> GraphicsDeviceImpl::createVertexBuffer(unsigned byteCount, const void* bytes)
{
    return vboost::make_shared<VertexBufferImpl>(byteCount, bytes);
}

vboost::shared_ptr<IndexBuffer> GraphicsDeviceImpl::createIndexBuffer(unsigned count, const std::uint16_t* indices)
{
    return vboost::make_shared<IndexBufferImpl>(count, indices);
}

vboost::shared_ptr<Texture2D> GraphicsDeviceImpl::createTexture2D(unsigned width, unsigned height, TextureFormat format,
                                                                  TextureFilter filter, TextureWrap wrapS,
                                                                  TextureWrap wrapT, const void* pixels)
{
    return vboost::make_shared<Texture2DImpl>(static_cast<int>(width), static_cast<int>(height), format, filter, wrapS,
                                              wrapT, pixels);
}

// Each call makes a new program object; the list holds only creators.
vboost::shared_ptr<Program> GraphicsDeviceImpl::createProgram(std::string_view name)
{
    for (const DeclaredProgram& program : declaredPrograms()) {
        if (program.name == name)
            return program.creator();
    }
    return nullptr;
}

void GraphicsDeviceImpl::clearTarget(const Math::Color& color)
{
    // Maps a channel of 0 to 255 onto GL's 0 to 1, so 51 becomes 0.2.
    const auto unit = [](std::uint8_t channel) { return static_cast<float>(channel) / 255; };
    glClearColor(unit(color.r), unit(color.g), unit(color.b), unit(color.a));
    glClear(GL_COLOR_BUFFER_BIT);
}

void GraphicsDeviceImpl::clearDepth()
{
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GraphicsDeviceImpl::setVertexBuffer(const vboost::shared_ptr<VertexBuffer>& buffer)
{
    // Has to come before `bind`, since it unbinds the current buffer. It also sets the base
    // pointer to null, so that the offsets of a declaration count from the start of the buffer.
    setVertexBufferUP(nullptr);
    if (buffer)
        static_cast<const VertexBufferImpl&>(*buffer).bind();
}

void GraphicsDeviceImpl::setIndexBuffer(const vboost::shared_ptr<IndexBuffer>& buffer)
{
    // Same order as for vertices: first forget client memory, then bind.
    setIndexBufferUP(nullptr);
    if (buffer)
        static_cast<const IndexBufferImpl&>(*buffer).bind();
}

void GraphicsDeviceImpl::setVertexBufferUP(const void* vertices)
{
    // While a buffer is bound, GL would take the client address for an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    clientVertices_ = vertices;
}

void GraphicsDeviceImpl::setIndexBufferUP(const std::uint16_t* indices)
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    clientIndices_ = indices;
}

// The stage is ignored: every texture goes to the active unit.
void GraphicsDeviceImpl::setTexture(int /*stage*/, const vboost::shared_ptr<Texture2D>& texture)
{
    if (texture)
        static_cast<const Texture2DImpl&>(*texture).bind();
    else
        glBindTexture(GL_TEXTURE_2D, 0);
}

void GraphicsDeviceImpl::setProgram(const vboost::shared_ptr<Program>& program)
{
    // The old program is reverted before the new one is applied; the other way round, it could
    // undo the new one's settings. Setting the same program again also runs both steps.
    if (program_)
        program_->revert();
    program_ = vboost::static_pointer_cast<ProgramImpl>(program);
    if (program_)
        program_->apply();
}

void GraphicsDeviceImpl::setConstant(const char* name, float value)
{
    // This compares addresses, not characters. A name that matches none of the three is ignored.
    if (name == UniformConstants::UNIFORM_LINE_SIZE) {
        glLineWidth(value);
    } else if (name == UniformConstants::UNIFORM_POINT_SIZE) {
        glPointSize(value);
    } else if (name == UniformConstants::UNIFORM_TEXTURE_SCALE) {
        // GL multiplies texture coordinates by this matrix, so a value of 0.5 takes a coordinate
        // of 1 to 0.5. It stays in force for later draws until it is replaced.
        Matrix scaling;
        scaling.scale({value, value, value});
        loadMatrix(GL_TEXTURE, scaling());
    }
}

void GraphicsDeviceImpl::setConstant(const char* name, const float* values, unsigned count)
{
    // `count` is not consulted for the first two: the colour needs 4 floats and the matrix 16. The
    // matrix already holds the whole world-view-projection product, so positions come out right
    // only while GL's modelview matrix is the identity. Other names go to the current program and
    // are lost without one, so set the program before its constants.
    if (name == UniformConstants::UNIFORM_COLOR)
        glColor4f(values[0], values[1], values[2], values[3]);
    else if (name == UniformConstants::UNIFORM_MATRIX_WVP)
        loadMatrix(GL_PROJECTION, values);
    else if (program_)
        program_->setConstant(name, values, count);
}

void GraphicsDeviceImpl::drawPrimitives(PrimitiveType type, int firstVertex, int vertexCount)
{
    if (!declaration_)
        return;
    assignPointers();
    glDrawArrays(lookUp(PRIMITIVE, type), firstVertex, vertexCount);
}

void GraphicsDeviceImpl::drawIndexedPrimitives(PrimitiveType type, int firstIndex, int indexCount)
{
    if (!declaration_)
        return;
    assignPointers();
    // GL wants a byte offset: `firstIndex` 6 becomes 12, counted from the client array or, if that
    // is null, from the start of the bound buffer.
    glDrawElements(lookUp(PRIMITIVE, type), indexCount, GL_UNSIGNED_SHORT,
                   offsetBy(clientIndices_, firstIndex * sizeof(*clientIndices_)));
}

// Looks up each GL array in the declaration, switches it on or off as needed and points it at its
// data. If a usage occurs twice, the first entry counts.
void GraphicsDeviceImpl::assignPointers()
{
    const auto& params = declaration_->params;
    for (std::size_t i = 0; i < CLIENT_ARRAYS.size(); ++i) {
        const ClientArray& array = CLIENT_ARRAYS[i];
        const auto param =
            std::find_if(params.begin(), params.end(), [&](const auto& each) { return each.usage == array.usage; });
        const bool wanted = param != params.end();
        // `exchange` stores the new setting and returns the old, so GL is called only when the two
        // differ.
        if (std::exchange(arrayEnabled_[i], wanted) != wanted)
            (wanted ? glEnableClientState : glDisableClientState)(array.name);
        if (wanted) {
            // Done at every draw, even with an unchanged declaration, because GL ties a pointer to
            // the buffer bound at the moment of this call.
            array.setPointer(lookUp(TYPE_COUNT, param->type), lookUp(TYPE_TYPE, param->type), declaration_->stride,
                             offsetBy(clientVertices_, param->offset));
        }
    }
}

void GraphicsDeviceImpl::setBlendState(const BlendState& state)
{
    setEnabled(GL_BLEND, state.enabled);
    glBlendFunc(lookUp(BLEND_FACTOR, state.source), lookUp(BLEND_FACTOR, state.destination));
    GraphicsDevice::setBlendState(state);
}

void GraphicsDeviceImpl::setDepthStencilState(const DepthStencilState& state)
{
    setEnabled(GL_DEPTH_TEST, state.depthTest);
    // This mask holds for `clearDepth` as well. In drawing it matters only with the depth test on,
    // since GL writes no depth without the test.
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    glDepthFunc(lookUp(CMP, state.compare));
    GraphicsDevice::setDepthStencilState(state);
}

void GraphicsDeviceImpl::setRasterizerState(const RasterizerState& state)
{
    // An unknown mode leaves culling as it was.
    switch (state.cullMode) {
    case CullMode::BACK:
    case CullMode::FRONT:
        glEnable(GL_CULL_FACE);
        // The mode names the faces that are dropped, not those that are kept.
        glCullFace(state.cullMode == CullMode::FRONT ? GL_FRONT : GL_BACK);
        break;
    case CullMode::NONE:
        glDisable(GL_CULL_FACE);
        break;
    }
    setEnabled(GL_SCISSOR_TEST, state.scissorTest);
    setEnabled(GL_LINE_SMOOTH, state.lineSmoothing);
    GraphicsDevice::setRasterizerState(state);
}

void GraphicsDeviceImpl::setViewport(const Viewport& viewport)
{
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    GraphicsDevice::setViewport(viewport);
}

void GraphicsDeviceImpl::setScissorRect(const ScissorRect& rect)
{
    // Takes effect only while the rasterizer state has `scissorTest` on.
    glScissor(rect.x, rect.y, rect.width, rect.height);
    GraphicsDevice::setScissorRect(rect);
}

} // namespace GLES1

} // namespace Render::API
