#include "Ferun/Video/Mesh.h"

#include "Ferun/Core/Math.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/ExceptionChain.h"
#include "Support/OffscreenTarget.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::test::endsWith;
using ferun::test::messageOf;
using ferun::test::VideoHarness;
using ferun::video::Mesh;
using ferun::video::PrimitiveTopology;
using ferun::video::Texture;
using ferun::video::TextureFormat;
using ferun::video::VertexLayout;

namespace {

// Two floats of position and two of texture coordinate a vertex.
void flatLayout(Mesh& mesh)
{
    mesh.getVertices().getLayout().addAttribute(VertexLayout::position, 2);
    mesh.getVertices().getLayout().addAttribute(VertexLayout::textureCoordinate, 2);
}

// A rectangle from x0 to x1 over the whole height, every vertex sampling at u.
std::vector<float> rectangle(float x0, float x1, float u, bool indexed)
{
    if (indexed) {
        return {x0, -1, u, 0, x1, -1, u, 0, x1, 1, u, 0, x0, 1, u, 0};
    }
    return {x0, -1, u, 0, x1, -1, u, 0, x1, 1, u, 0, x0, -1, u, 0, x1, 1, u, 0, x0, 1, u, 0};
}

bool near(const Vector& a, const Vector& b)
{
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f
        && std::abs(a.w - b.w) < 1e-5f;
}

Vector tangentOf(const Mesh& mesh, std::uint32_t vertex)
{
    const VertexLayout& layout = mesh.getVertices().getLayout();
    const float* values = mesh.getVertices().getData().data() + vertex * layout.getSize() + layout.getOffset(VertexLayout::tangent);
    return {values[0], values[1], values[2], values[3]};
}

// Position (3), texture coordinate (2), normal (3), tangent (4).
Mesh& lit(Mesh& mesh, const std::vector<std::array<float, 8>>& vertices)
{
    VertexLayout& layout = mesh.getVertices().getLayout();
    layout.addAttribute(VertexLayout::position, 3);
    layout.addAttribute(VertexLayout::textureCoordinate, 2);
    layout.addAttribute(VertexLayout::normal, 3);
    layout.addAttribute(VertexLayout::tangent, 4);
    for (const auto& vertex : vertices) {
        mesh.getVertices().getData().insert(mesh.getVertices().getData().end(), vertex.begin(), vertex.end());
        mesh.getVertices().getData().insert(mesh.getVertices().getData().end(), {9, 9, 9, 9});
    }
    mesh.setIndices(nullptr, true);
    return mesh;
}

} // namespace

TEST(Mesh, DrawsIndexedAndUnindexedListsThroughAPipeline)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::OffscreenTarget offscreen(video, "Meshes",
                  "<pipeline><vertexShader>Vertex/Plain</vertexShader><fragmentShader>Fragment/Textured</fragmentShader>"
                  "<renderPass>Offscreen</renderPass><bindings><set/><set><texture2D/></set></bindings>"
                  "<vertexLayout><attribute size=\"2\"/><attribute size=\"2\"/></vertexLayout>"
                  "<primitiveTopology>TriangleList</primitiveTopology><cullMode>None</cullMode><blending>false</blending><depthTest>false</depthTest></pipeline>");
        ferun::video::Framebuffer& framebuffer = offscreen.getFramebuffer();

        // Left pixel red, right pixel blue.
        Texture image(video, "Image", Vector(2, 1), TextureFormat::R8G8B8A8Unorm,
                      std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
        image.setFiltering(Texture::nearest);
        image.build();

        // Columns 0-3 red through an index list on the device; columns 4-5 blue from a
        // streaming list without indices, its second build the one drawn; a new mesh and a
        // mesh emptied after a build draw nothing; the rest keeps the clear colour.
        Mesh indexed(video, "Indexed");
        flatLayout(indexed);
        indexed.getVertices().getData() = rectangle(-1, 0, 0.25f, true);
        indexed.getIndices()->getData() = {0, 1, 2, 0, 2, 3};
        Mesh streaming(video, "Streaming");
        streaming.setUsage(Mesh::Usage::STREAMING);
        streaming.setIndices(nullptr, true);
        flatLayout(streaming);
        streaming.getVertices().getData() = rectangle(0, 1, 0.25f, false);
        streaming.build();
        EXPECT_EQ(streaming.getVertices().getCurrentBufferIndex(), 1u);
        const std::uint64_t firstSize = streaming.getVertices().getBuffer(1).getSize();
        streaming.getVertices().getData() = rectangle(0, 0.5f, 0.75f, false);
        streaming.build();
        EXPECT_EQ(streaming.getVertices().getCurrentBufferIndex(), 0u);
        // A larger list replaces only the buffer being filled.
        streaming.getVertices().getData().insert(streaming.getVertices().getData().end(), 4, 0.0f);
        streaming.build();
        EXPECT_EQ(streaming.getVertices().getCurrentBufferIndex(), 1u);
        EXPECT_EQ(streaming.getVertices().getBuffer(1).getSize(), firstSize + 16);
        EXPECT_EQ(streaming.getVertices().getBuffer(0).getSize(), firstSize);
        streaming.getVertices().getData().resize(24);
        streaming.build();
        Mesh empty(video, "Empty");
        flatLayout(empty);
        Mesh emptied(video, "Emptied");
        emptied.setUsage(Mesh::Usage::DYNAMIC);
        flatLayout(emptied);
        emptied.getVertices().getData() = rectangle(0, 1, 0.75f, true);
        emptied.getIndices()->getData() = {0, 1, 2};
        emptied.build();
        EXPECT_TRUE(emptied.getVertices().getCurrentBuffer().isBuilt());
        emptied.getVertices().getData().clear();
        emptied.getIndices()->getData().clear();
        emptied.build();
        EXPECT_FALSE(emptied.getVertices().getCurrentBuffer().isBuilt());

        ferun::video::Pipeline& pipeline = video.getPipelineManager().get("Meshes", false);
        ferun::video::RenderPass& pass = video.getRenderPassManager().get("Offscreen", false);
        auto recording = std::make_unique<ferun::video::PrimaryCommandBuffer>(video);
        ferun::video::PrimaryCommandBuffer& commands = *recording;
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        indexed.markUsed(commands);
        EXPECT_TRUE(indexed.isBuilt());
        pass.begin({{0, 1, 0, 1}, commands, 0, framebuffer});
        pipeline.bind(commands);
        image.bind(commands);
        for (Mesh* mesh : {&indexed, &streaming, &empty, &emptied}) {
            mesh->bind(commands);
            EXPECT_EQ(commands.boundMesh, mesh);
            mesh->draw(commands);
        }
        pass.end(commands);
        commands.end();
        commands.submit();
        recording.reset();

        Texture& target = video.getTextureManager().get("Target", false);
        target.setPixelsFromImage();
        std::vector<std::uint8_t> expected;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column) {
                const std::vector<std::uint8_t> pixel = column < 4    ? std::vector<std::uint8_t>{255, 0, 0, 255}
                                                        : column < 6 ? std::vector<std::uint8_t>{0, 0, 255, 255}
                                                                     : std::vector<std::uint8_t>{0, 255, 0, 255};
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            }
        }
        EXPECT_EQ(target.getPixels(), expected);

        // Released, a mesh keeps its data and builds again on its next use.
        indexed.release();
        EXPECT_FALSE(indexed.isBuilt());
        EXPECT_FALSE(indexed.getVertices().getCurrentBuffer().isBuilt());
        EXPECT_EQ(indexed.getVertices().getCount(), 4u);
        indexed.markUsed();
        EXPECT_TRUE(indexed.getIndices()->getCurrentBuffer().isBuilt());
        image.release();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Mesh, SharedListsHaveOneOwner)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        auto owner = std::make_unique<Mesh>(video, "Owner");
        flatLayout(*owner);
        owner->getVertices().getData() = rectangle(-1, 1, 0, true);
        owner->getIndices()->getData() = {0, 1, 2};
        Mesh user(video, "User");
        user.setVertices(owner->getVerticesPointer(), true);
        user.setIndices(owner->getIndicesPointer(), true);
        EXPECT_EQ(user.getVertices().getOwner(), owner.get());
        // The user neither uploads nor frees what it does not own.
        user.build();
        EXPECT_FALSE(user.getVertices().getCurrentBuffer().isBuilt());
        owner->build();
        user.release();
        EXPECT_TRUE(user.getVertices().getCurrentBuffer().isBuilt());
        EXPECT_TRUE(user.getIndices()->getCurrentBuffer().isBuilt());
        // The owner's end frees the buffers; the lists live on in the user, without an owner.
        owner.reset();
        EXPECT_FALSE(user.getVertices().getCurrentBuffer().isBuilt());
        EXPECT_EQ(user.getVertices().getOwner(), nullptr);
        EXPECT_EQ(user.getVertices().getCount(), 4u);
        EXPECT_TRUE(endsWith(messageOf([&] { user.setVertices(nullptr, true); }), "Assertion \"list\" failed."));

        // The budget releases only static meshes it can build again.
        Mesh dynamic(video, "Dynamic");
        flatLayout(dynamic);
        dynamic.getVertices().getData() = rectangle(-1, 1, 0, false);
        dynamic.setUsage(Mesh::Usage::DYNAMIC);
        dynamic.build();
        EXPECT_FALSE(dynamic.isEvictionCandidate());
        dynamic.setUsage(Mesh::Usage::STATIC);
        EXPECT_TRUE(dynamic.isEvictionCandidate());
        dynamic.release();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Mesh, GeometryOperations)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Video& video = harness.getVideo();

    // Layouts.
    VertexLayout layout;
    layout.addAttribute(VertexLayout::position, 3);
    layout.addAttribute(VertexLayout::normal, 3);
    layout.addAttribute(VertexLayout::position, 2);
    EXPECT_EQ(layout.getSize(), 8u);
    EXPECT_EQ(layout.getOffset(VertexLayout::normal), 3u);
    EXPECT_EQ(layout.getAttributeSize(VertexLayout::position), 3u);
    EXPECT_EQ(layout.getOffset(VertexLayout::tangent), 8u);
    EXPECT_EQ(layout.getAttributeSize(VertexLayout::tangent), 0u);
    Mesh counted(video, "Counted");
    counted.getVertices().getData().assign(10, 0.0f);
    EXPECT_EQ(counted.getVertices().getCount(), 0u);
    counted.getVertices().getLayout().addAttribute(VertexLayout::position, 3);
    EXPECT_EQ(counted.getVertices().getCount(), 3u);

    // Transform: positions by the whole matrix, normals by its turning part, normalised.
    Mesh turned(video, "Turned");
    turned.getVertices().getLayout() = layout;
    turned.getVertices().getData() = {1, 0, 0, 0, 0, 2, 7, 7, 1, 2, 3, 1, 0, 0, 7, 7};
    const Matrix matrix = ferun::core::Math::getTranslationMatrix(Vector(10, 0, 0))
        * ferun::core::Math::getRotationMatrix(Vector(0, 1, 0), 90);
    turned.transform(1, 1, matrix);
    const std::vector<float>& data = turned.getVertices().getData();
    EXPECT_EQ(data[0], 1.0f);
    EXPECT_TRUE(near(Vector(data[8], data[9], data[10]), Vector(13, 2, -1)));
    EXPECT_TRUE(near(Vector(data[11], data[12], data[13]), Vector(0, 0, -1)));
    EXPECT_EQ(data[14], 7.0f);
    EXPECT_TRUE(endsWith(messageOf([&] { turned.transform(2, 1, matrix); }),
                         "Assertion \"std::uint64_t(firstVertex) + vertexCount <= vertices->getCount()\" failed."));
    EXPECT_TRUE(endsWith(messageOf([&] { turned.transform(0, 1, ferun::core::Math::getScalingMatrix(Vector(0, 0, 0))); }),
                         "Assertion \"length > 0\" failed."));

    // Add: checks in order, indices shifted by the vertex count, names not compared.
    {
        Mesh base(video, "Base");
        base.getVertices().getLayout().addAttribute(VertexLayout::position, 3);
        base.getVertices().getData() = {0, 0, 0, 1, 0, 0};
        base.getIndices()->getData() = {0, 1};
        Mesh other(video, "Other");
        other.getVertices().getLayout().addAttribute("somethingElse", 3);
        other.getVertices().getData() = {0, 0, 0, 0, 1, 0};
        other.getIndices()->getData() = {1, 0};
        base.add(other, ferun::core::Math::getTranslationMatrix(Vector(0, 0, 5)));
        EXPECT_EQ(base.getIndices()->getData(), (std::vector<std::uint32_t>{0, 1, 3, 2}));
        EXPECT_EQ(base.getVertices().getData(), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 0, 5, 0, 1, 5}));
        // A mesh appended to itself doubles its own lists as they were.
        base.add(base, Matrix());
        EXPECT_EQ(base.getIndices()->getData(), (std::vector<std::uint32_t>{0, 1, 3, 2, 4, 5, 7, 6}));
        EXPECT_EQ(base.getVertices().getData().size(), 24u);
        // Many appends move the index list a few times, not once each.
        std::size_t moves = 0;
        for (int append = 0; append < 2000; ++append) {
            const std::uint32_t* before = base.getIndices()->getData().data();
            base.add(other, Matrix());
            moves += base.getIndices()->getData().data() != before ? 1 : 0;
        }
        EXPECT_LT(moves, 30u);
        Mesh unindexed(video, "Unindexed");
        unindexed.getVertices().getLayout().addAttribute(VertexLayout::position, 3);
        unindexed.getVertices().getData() = {0, 0, 0};
        unindexed.setIndices(nullptr, true);
        EXPECT_TRUE(endsWith(messageOf([&] { unindexed.add(other, Matrix()); }), "Assertion \"indices\" failed."));
        Mesh strip(video, "Strip");
        strip.setPrimitiveTopology(PrimitiveTopology::TRIANGLE_STRIP);
        Mesh wide(video, "Wide");
        wide.getVertices().getLayout().addAttribute(VertexLayout::position, 4);
        Mesh bare(video, "Bare");
        bare.getVertices().getLayout().addAttribute(VertexLayout::position, 3);
        struct Case {
            Mesh* target;
            Mesh* source;
            const char* condition;
        };
        const Case cases[] = {
            {&strip, &other, "primitiveTopology == PrimitiveTopology::TRIANGLE_LIST"},
            {&base, &strip, "primitiveTopology == mesh.getPrimitiveTopology()"},
            {&wide, &other, "vertices->getLayout().getSize() == mesh.vertices->getLayout().getSize()"},
            {&base, &bare, "!mesh.vertices->getData().empty()"},
        };
        Mesh layoutless(video, "Layoutless");
        EXPECT_TRUE(endsWith(messageOf([&] { layoutless.add(other, Matrix()); }),
                             "Assertion \"vertices->getLayout().getSize() > 0\" failed."));
        for (const Case& test : cases) {
            SCOPED_TRACE(test.condition);
            EXPECT_TRUE(endsWith(messageOf([&] { test.target->add(*test.source, Matrix()); }),
                                 std::string("Assertion \"") + test.condition + "\" failed."));
        }
    }

    // Tangents of one textured triangle facing +z, of a degenerate one facing -z, of two
    // trailing vertices that make no triangle; indexed meshes are left alone.
    {
        Mesh triangle(video, "Triangle");
        lit(triangle, {{0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 1, 0, 0, 1},
                       {0, 0, 0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, 0, 0, -1},
                       {0, 0, 0, 0, 0, 0, 1, 0}});
        triangle.computeTangents();
        for (std::uint32_t vertex = 0; vertex < 3; ++vertex) {
            EXPECT_TRUE(near(tangentOf(triangle, vertex), Vector(1, 0, 0, -1))) << vertex;
        }
        for (std::uint32_t vertex = 3; vertex < 6; ++vertex) {
            EXPECT_TRUE(near(tangentOf(triangle, vertex), Vector(-1, 0, 0, 1))) << vertex;
        }
        // No triangle: the tangent is (1, 0, 0) turned as +z turns onto the normal +y.
        EXPECT_TRUE(near(tangentOf(triangle, 6), Vector(1, 0, 0, 1)));

        Mesh indexed(video, "Indexed");
        lit(indexed, {{0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 1, 0, 0, 1}});
        indexed.setIndices(std::make_shared<ferun::video::Indices>(video), true);
        const std::vector<float> before = indexed.getVertices().getData();
        indexed.computeTangents();
        EXPECT_EQ(indexed.getVertices().getData(), before);
    }

    // Bounding volumes from two-float positions: z stays at the extremes, the sphere uses z 0.
    {
        Mesh flat(video, "Flat");
        flat.getVertices().getLayout().addAttribute(VertexLayout::textureCoordinate, 2);
        flat.getVertices().getLayout().addAttribute(VertexLayout::position, 2);
        flat.getVertices().getData() = {9, 9, -1, -2, 9, 9, 3, 4};
        ferun::video::BoundingVolumes volumes;
        volumes.compute(flat);
        const float extreme = 3.4028235e38f;
        EXPECT_EQ(volumes.getAxisAlignedBoundingBoxes()[0].getMin(), Vector(-1, -2, extreme, 1));
        EXPECT_EQ(volumes.getAxisAlignedBoundingBoxes()[0].getMax(), Vector(3, 4, -extreme, 1));
        EXPECT_EQ(volumes.getBoundingSpheres()[0].getCenter(), Vector(1, 1, 0, 1));
        EXPECT_FLOAT_EQ(volumes.getBoundingSpheres()[0].getRadius(), std::sqrt(13.0f));
        // Without vertices the sphere shrinks to a point.
        Mesh none(video, "None");
        volumes.compute(none);
        EXPECT_EQ(volumes.getBoundingSpheres()[0].getRadius(), 0.0f);
    }
}
