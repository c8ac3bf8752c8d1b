/*
 * Draws through the OpenGL ES 1 device onto a surface of 3 by 5 pixels and compares what can be
 * read back with computed pictures. The fixture joins a surface, a ResourceManager and a device;
 * textures and buffers reach the device through the manager, which uploads them on demand.
 * startOver() puts a new device on the current context, while loseContext() first replaces the
 * context, so that a test can repeat its drawing after a loss. Some tests bypass the manager and
 * use device objects or GL state directly.
 */
#include "common/src/math/Matrix.h"
#include "common/src/render/BufferObjects.h"
#include "common/src/render/ResourceManager.h"
#include "common/src/render/Texture.h"
#include "common/src/render/gles1/GraphicsDeviceImpl.h"
#include "common/src/render/gles1/Programs.h"
#include "tests/support/HostTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/Picture.h"

#include <GLES/gl.h>

namespace {

using namespace Render;
using namespace Render::API;
using Accessor = Texture::Accessor;
using Math::Color;
using Testing::Picture;

constexpr int WIDTH = 3;
constexpr int HEIGHT = 5;
constexpr QuadCorners WHOLE_SURFACE = cornersOf({0, 0}, {WIDTH, HEIGHT});
const VertexDeclaration POSITIONS{sizeof(Vertex2f),
                                  {{VertexDeclaration::USAGE_POSITION, VertexElementType::FLOAT2, 0}}};

// Each pixel differs from the others: red is 0, 100 or 200 by column and green 0 to 200 by row. A
// flipped, shifted or skewed drawing therefore cannot compare equal.
const Picture GRADIENT(WIDTH, HEIGHT, [](int x, int y) {
    return Color{std::uint8_t(100 * x), std::uint8_t(50 * y), 7};
});

struct Device : Testing::HostTest {
    Device() { startOver(); }
    // Runs before the members are destroyed, so the context is still there to be asked for errors
    // left by the test.
    ~Device() override { EXPECT_FALSE(GLES1::GraphicsDeviceImpl::checkError()); }

    void startOver()
    {
        device = GraphicsDevice::create();
        manager.setDevice(device);
        device->startFrame(Color::black, WIDTH, HEIGHT);
        Matrix pixels;
        // Bottom is HEIGHT and top is 0, so one unit is one pixel and y grows downwards, as in
        // Picture.
        pixels.setOrtho(0, WIDTH, HEIGHT, 0, -1, 1);
        device->setConstant(UniformConstants::UNIFORM_MATRIX_WVP, pixels(), 16);
        device->setProgram(device->createProgram(ProgramNames::TEXTURE));
    }

    // The order matters: the context goes first, then the manager forgets what it had uploaded
    // there, and only then does a new device take over. Without invalidate() the manager would go
    // on handing out objects of the old context.
    void loseContext()
    {
        surface.replaceContext();
        manager.invalidate();
        startOver();
    }

    void set(const char* uniform, std::array<float, 4> values) { device->setConstant(uniform, values.data(), 4); }

    Picture draw(const Texture& texture)
    {
        texture.getDeviceTexture(manager).drawQuad(*device, WHOLE_SURFACE);
        return Picture::of(surface);
    }

    static Texture textureOf(Accessor::SharedPtr accessor)
    {
        return {std::move(accessor), TextureFilter::NEAREST, TextureWrap::CLAMP, TextureWrap::CLAMP};
    }

    // Declared before the manager and the device, so the context exists before them and outlives
    // them.
    Phone::EglSurface surface{WIDTH, HEIGHT};
    ResourceManager manager;
    vboost::shared_ptr<GraphicsDevice> device;
};

TEST_F(Device, AnOddSizedTextureDrawsWithoutSkewAlsoAfterALostContext)
{
    // A raw row takes 3 * 3 = 9 bytes, which is no multiple of GL's default row alignment of four.
    // Uploaded with that default, each row after the first would be read from the wrong place.
    for (const auto& accessor :
         {Accessor::createRawBytesAccessor(false, GRADIENT.raw(3), WIDTH, HEIGHT, 24),
          Accessor::createBytesAccessor(false, Image::ImageFormat::PNG, GRADIENT.png(Picture::Png::PALETTED, 4))}) {
        const Texture texture = textureOf(accessor);
        for (int round = 0; round < 2; ++round) {
            loseContext();
            EXPECT_EQ(draw(texture), GRADIENT);
        }
        // The texture is padded to powers of two, 4 by 8, and the extent is the part that the
        // picture fills.
        EXPECT_EQ(texture.getDeviceTexture(manager).getExtent(), Vertex2f(3.0F / 4, 5.0F / 8));
    }
}

TEST_F(Device, ATextureWithoutAnImageDrawsNothing)
{
    const Testing::LogCapture log;
    const Picture blank(WIDTH, HEIGHT, Color::black);
    const Texture missing = textureOf(Accessor::createRawFileAccessor(false, Image::ImageFormat::PNG, "/data/none"));
    EXPECT_EQ(missing.getWidth(), 0U);
    EXPECT_EQ(draw(missing), blank);
    EXPECT_TRUE(log.contains("Image /data/none could not be read"));

    // The one pixel is black and white is expected, so the flag passed first inverts the colours.
    const Texture once =
        textureOf(Accessor::createSingleAccessImageAccessor(true, Image::createImage(blank.raw(), 1, 1, 32)));
    EXPECT_EQ(draw(once), Picture(WIDTH, HEIGHT, Color::white));
    // The new context needs a second upload, but the accessor gives its image away once, so
    // nothing is drawn and the log says why.
    loseContext();
    EXPECT_EQ(draw(once), blank);
    EXPECT_TRUE(log.contains("Image already been accessed"));
}

TEST_F(Device, AMipmappedTextureDrawnSmallShowsTheMeanOfItsPixelsAlsoAfterAnUpdate)
{
    // Four pixels down to one: the smallest level, whose pixel is the mean of the whole picture.
    constexpr QuadCorners ONE_PIXEL = cornersOf({0, 0}, {1, 1});
    const Picture checkerboard(4, 4, [](int x, int y) { return (x + y) % 2 ? Color::white : Color::black; });
    const Picture halves(4, 2, [](int x, int) { return x < 2 ? Color::red : Color::blue; });
    // In both pictures half the pixels have a channel at 255 and half at 0, so the mean is 127.5.
    // The comparison below allows a distance of 1 for the rounding.
    const struct {
        const Picture& picture;
        Color mean;
    } cases[] = {{checkerboard, {128, 128, 128}}, {halves, {128, 0, 128}}};
    for (const auto& [picture, mean] : cases) {
        const Texture texture{
            Accessor::createRawBytesAccessor(false, picture.raw(3), picture.width(), picture.height(), 24),
            TextureFilter::MIPMAP, TextureWrap::CLAMP, TextureWrap::CLAMP};
        const DeviceTexture& uploaded = texture.getDeviceTexture(manager);
        uploaded.drawQuad(*device, ONE_PIXEL);
        EXPECT_LE(Testing::colorDistance(Picture::of(surface).at(0, 0), mean), 1) << picture.width();

        const IO::Bytes white(size_t{3} * picture.width() * picture.height(), 255);
        // Rewrites the full-size level. The quad of one pixel samples the smallest level, so it
        // turns white only if the smaller levels are built anew as well.
        uploaded.get()->setSubData(white.data(), 0, 0, picture.width(), picture.height());
        uploaded.drawQuad(*device, ONE_PIXEL);
        EXPECT_EQ(Picture::of(surface).at(0, 0), Color::white) << picture.width();
    }
}

TEST_F(Device, AnUnknownFilterIsNearestInATextureAndLeftToGlByTheDeviceAndAnUnknownCullModeKeepsCulling)
{
    const auto unknown = static_cast<TextureFilter>(5);
    const auto filtersOf = [&](const vboost::shared_ptr<Texture2D>& texture) {
        // Setting the texture binds it, and the queries below read the parameters of whatever is
        // bound.
        device->setTexture(0, texture);
        std::array<GLint, 2> filters{};
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filters[0]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filters[1]);
        return filters;
    };
    const Texture texture{Accessor::createRawBytesAccessor(false, {1, 2, 3}, 1, 1, 24), unknown, TextureWrap::CLAMP,
                          TextureWrap::CLAMP};
    EXPECT_EQ(filtersOf(texture.getDeviceTexture(manager).get()), (std::array<GLint, 2>{GL_NEAREST, GL_NEAREST}));
    const std::array<std::uint8_t, 3> pixel{};
    // The device sets no filter for a value it does not know, which leaves the defaults that GL
    // gives a new texture.
    EXPECT_EQ(filtersOf(device->createTexture2D(1, 1, TextureFormat::RGB, unknown, TextureWrap::CLAMP,
                                                TextureWrap::CLAMP, pixel.data())),
              (std::array<GLint, 2>{GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR}));

    // Folds both pieces of state into one number: 0 when culling is off, otherwise the face that
    // is culled.
    const auto culling = [] {
        GLint face = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &face);
        return glIsEnabled(GL_CULL_FACE) ? face : 0;
    };
    // The unknown mode is applied after each known one, since it must keep the present state and
    // not fall back to a fixed one.
    for (const CullMode known : {CullMode::FRONT, CullMode::NONE, CullMode::BACK}) {
        device->setRasterizerState({.cullMode = known});
        const GLint before = culling();
        device->setRasterizerState({.cullMode = static_cast<CullMode>(7)});
        EXPECT_EQ(culling(), before) << static_cast<int>(known);
    }
}

TEST_F(Device, IndexedBuffersDrawTheirRangeAlsoAfterALostContext)
{
    const VertexBufferObject vertices(WHOLE_SURFACE.data(), sizeof(WHOLE_SURFACE));
    const IndexBufferObject indices(std::array<std::uint16_t, 6>{0, 1, 2, 1, 2, 3});
    for (int round = 0; round < 2; ++round) {
        loseContext();
        device->setProgram(device->createProgram(ProgramNames::COLOR));
        set(UniformConstants::UNIFORM_COLOR, {0, 1, 0, 1});
        vertices.bind(manager, *device);
        indices.bind(manager, *device);
        device->setVertexDeclaration(POSITIONS);
        // Starts at the fourth index and takes three, so just the triangle 1, 2, 3 is drawn. It
        // misses the corner at (0, 0), which keeps the black of startFrame().
        device->drawIndexedPrimitives(PrimitiveType::TRIANGLES, 3, 3);

        EXPECT_EQ(Picture::of(surface).at(0, 0), Color::black);
        EXPECT_EQ(Picture::of(surface).at(WIDTH - 1, HEIGHT - 1), Color::green);
    }
}

TEST_F(Device, TheLightingProgramAddsTheAmbientColourUntilItIsReplaced)
{
    const Texture red = textureOf(Accessor::createRawBytesAccessor(false, {255, 0, 0}, 1, 1, 24));
    device->setTexture(0, red.getDeviceTexture(manager).get());
    device->setProgram(device->createProgram(ProgramNames::LIGHTING));
    set(UniformConstants::UNIFORM_AMBIENT, {0, 0, 1, 0});
    // Same text at another address. The device must tell uniforms apart by pointer, for matching
    // by text would replace the blue ambient with green and the sum below would be yellow.
    const std::string lookalike = UniformConstants::UNIFORM_AMBIENT;
    set(lookalike.c_str(), {0, 1, 0, 0});
    // Red from the texture plus blue from the ambient colour.
    EXPECT_EQ(draw(red).at(1, 1), (Color{255, 0, 255}));

    device->setProgram(device->createProgram(ProgramNames::TEXTURE));
    EXPECT_EQ(draw(red).at(1, 1), Color::red);
}

TEST_F(Device, ANewDeviceIsNotMisledByTheArraysThatAnotherLeftEnabled)
{
    // Static, because GL may keep the bare pointer after the device that was given it has gone.
    static const std::array<Color, 4> blues = {Color::blue, Color::blue, Color::blue, Color::blue};
    const VertexDeclaration colours{4, {{VertexDeclaration::USAGE_COLOR, VertexElementType::UNSIGNED_BYTE4, 0}}};
    device->setVertexDeclaration(colours);
    device->setVertexBufferUP(blues.data());
    // Zero points leave no mark on the surface; the call is there to have the device apply its
    // colour array.
    device->drawPrimitives(PrimitiveType::POINTS, 0, 0);

    startOver();
    // The new device has been given neither a declaration nor a buffer, so this must not read
    // through the old pointer. The gradient drawn next would come out tinted if the blue array
    // were still in use.
    device->drawPrimitives(PrimitiveType::TRIANGLES, 0, 3);
    EXPECT_EQ(draw(textureOf(Accessor::createRawBytesAccessor(false, GRADIENT.raw(), WIDTH, HEIGHT, 32))), GRADIENT);
    EXPECT_FALSE(device->createProgram("unknown"));
}

TEST_F(Device, ProgramsCanBeDeclaredUntilThereAreThirtyTwo)
{
    const auto declare = [](std::string_view name) {
        GLES1::GraphicsDeviceImpl::declareProgram(name, []() -> vboost::shared_ptr<GLES1::ProgramImpl> {
            return vboost::make_shared<GLES1::ColorProgram>();
        });
    };
    // These 28 repeats and "last" make 29 declarations, which reach the limit of 32 together with
    // the three programs that are there from the start. A repeated name takes up a place too.
    for (int count = 4; count < 32; ++count)
        declare(ProgramNames::TEXTURE);
    declare("last");
    declare("too many");

    EXPECT_TRUE(device->createProgram("last"));
    EXPECT_FALSE(device->createProgram("too many"));
    // The repeats above would build a ColorProgram, so a TextureProgram here shows that the first
    // declaration of a name wins.
    EXPECT_TRUE(vboost::dynamic_pointer_cast<GLES1::TextureProgram>(device->createProgram(ProgramNames::TEXTURE)));
}

TEST_F(Device, BuffersCanBeRewrittenInPart)
{
    // All corners and indices start at zero, so nothing shows until the partial writes below have
    // landed.
    const QuadCorners collapsed{};
    const std::array<std::uint16_t, 6> noIndices{};
    const std::array<std::uint16_t, 3> lowerRight = {1, 2, 3};
    const auto vertices = device->createVertexBuffer(sizeof(collapsed), collapsed.data());
    const auto indices = device->createIndexBuffer(noIndices.size(), noIndices.data());
    // The offset and the size are in bytes: corners 1 to 3 go behind corner 0, which is already
    // right at (0, 0). The index buffer below counts in indices instead.
    vertices->setData(&WHOLE_SURFACE[1], sizeof(Vertex2f), 3 * sizeof(Vertex2f));
    indices->setIndices(lowerRight.data(), 3, 3);

    device->setProgram(device->createProgram(ProgramNames::COLOR));
    set(UniformConstants::UNIFORM_COLOR, {0, 1, 0, 1});
    device->setVertexBuffer(vertices);
    device->setIndexBuffer(indices);
    device->setVertexDeclaration(POSITIONS);
    // The first three indices are still 0, 0, 0, a triangle without area, so only the lower right
    // one appears.
    device->drawIndexedPrimitives(PrimitiveType::TRIANGLES, 0, 6);
    EXPECT_EQ(Picture::of(surface).at(0, 0), Color::black);
    EXPECT_EQ(Picture::of(surface).at(WIDTH - 1, HEIGHT - 1), Color::green);
}

TEST_F(Device, ReleasingTwiceSparesTheNextOwnerOfTheName)
{
    const auto texture = DeviceTexture::exact(*device, 1, 1, TextureFormat::RGBA, &Color::red).get();
    device->setTexture(0, texture);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    texture->release();
    EXPECT_EQ(Testing::liveTextureCount(), 0);

    // Binding a freed name creates a new texture under it, as another owner would. The second
    // release() must not delete that one, hence the count of 1.
    glBindTexture(GL_TEXTURE_2D, name);
    texture->release();
    EXPECT_EQ(Testing::liveTextureCount(), 1);
}

} // namespace
