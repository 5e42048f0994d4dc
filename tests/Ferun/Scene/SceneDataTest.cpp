#include "Ferun/Core/Math.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/MeshLoader.h"

#include "Support/TempDirectory.h"
#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

// The scene's sample meshes and clip under Data are made by the engine's own writers from the
// geometry below; this test keeps the files and the code in step. FERUN_WRITE_SCENE_DATA=1
// writes them anew.

using ferun::core::Vector;
using ferun::video::Animation;
using ferun::video::MeshLoader;
using ferun::video::VertexLayout;

namespace {

const std::filesystem::path data = std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video";

// The six faces of a box, four vertices each, wound counter-clockwise seen from outside;
// extra floats follow each vertex's position and normal.
void addBox(const Vector& minimum, const Vector& maximum, const std::vector<float>& extra, std::vector<float>& vertices,
            std::vector<std::uint32_t>& indices)
{
    struct Face {
        Vector normal;
        Vector corners[4];
    };
    const Vector& a = minimum;
    const Vector& b = maximum;
    const Face faces[6] = {
        {{1, 0, 0}, {{b.x, a.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}}},
        {{-1, 0, 0}, {{a.x, b.y, a.z}, {a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}}},
        {{0, 1, 0}, {{b.x, b.y, a.z}, {a.x, b.y, a.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z}}},
        {{0, -1, 0}, {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}}},
        {{0, 0, 1}, {{a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}}},
        {{0, 0, -1}, {{a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, a.y, a.z}, {a.x, a.y, a.z}}},
    };
    const std::size_t floatsPerVertex = 6 + extra.size();
    for (const Face& face : faces) {
        const auto first = static_cast<std::uint32_t>(vertices.size() / floatsPerVertex);
        for (const Vector& corner : face.corners) {
            vertices.insert(vertices.end(), {corner.x, corner.y, corner.z, face.normal.x, face.normal.y, face.normal.z});
            vertices.insert(vertices.end(), extra.begin(), extra.end());
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

std::vector<char> cubeBytes()
{
    VertexLayout layout;
    layout.addAttribute(VertexLayout::position, 3);
    layout.addAttribute(VertexLayout::normal, 3);
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    addBox(Vector(-0.5f, -0.5f, -0.5f), Vector(0.5f, 0.5f, 0.5f), {}, vertices, indices);
    ferun::core::Packet packet;
    EXPECT_EQ(MeshLoader::writeMSH(nullptr, nullptr, layout, vertices, &indices, packet), "");
    return packet.getData();
}

// A post of two segments on two bones: "Lower" from z 0 to 1, "Upper" from 1 to 2.
std::vector<char> skinnedBytes()
{
    VertexLayout layout;
    layout.addAttribute(VertexLayout::position, 3);
    layout.addAttribute(VertexLayout::normal, 3);
    layout.addAttribute(VertexLayout::boneIndices, 4);
    layout.addAttribute(VertexLayout::boneWeights, 4);
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    addBox(Vector(-0.2f, -0.2f, 0), Vector(0.2f, 0.2f, 1), {0, 0, 0, 0, 1, 0, 0, 0}, vertices, indices);
    addBox(Vector(-0.2f, -0.2f, 1), Vector(0.2f, 0.2f, 2), {1, 0, 0, 0, 1, 0, 0, 0}, vertices, indices);
    ferun::video::Bones bones;
    bones.getNames() = {"Lower", "Upper"};
    bones.getTransformations() = {ferun::core::Matrix(), ferun::core::Math::getTranslationMatrix(Vector(0, 0, 1))};
    ferun::core::Packet packet;
    EXPECT_EQ(MeshLoader::writeMSH(&bones, nullptr, layout, vertices, &indices, packet), "");
    return packet.getData();
}

// One second at 30 frames: the upper bone bends a quarter turn about x, the lower stays.
std::vector<char> bendBytes()
{
    constexpr std::uint32_t frames = 31;
    std::vector<Animation::Keyframes> bones(2, Animation::Keyframes(frames));
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const float angle = 90.0f * static_cast<float>(frame) / static_cast<float>(frames - 1);
        bones[1][frame].rotation = ferun::core::Math::getRotationQuaternion(Vector(1, 0, 0, angle));
    }
    ferun::core::Packet packet;
    EXPECT_EQ(Animation::writeANM({"Lower", "Upper"}, bones, frames, 30, packet), "");
    return packet.getData();
}

} // namespace

TEST(SceneData, SampleMeshesAndClipComeFromTheirWriters)
{
    const ferun::test::TestCore core;
    const std::vector<std::pair<std::filesystem::path, std::vector<char>>> files = {
        {data / "Meshes/Cube.msh", cubeBytes()},
        {data / "Meshes/Skinned.msh", skinnedBytes()},
        {data / "Animations/Bend.anm", bendBytes()},
    };
    const char* write = std::getenv("FERUN_WRITE_SCENE_DATA");
    for (const auto& [path, bytes] : files) {
        SCOPED_TRACE(path.string());
        if (write != nullptr && std::string(write) == "1") {
            ferun::test::writeFile(path, std::string(bytes.begin(), bytes.end()));
        }
        const std::string stored = ferun::test::readFile(path);
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), bytes.begin(), bytes.end()));
    }
    // The clip reads back whole and fits the mesh's bones.
    Animation bend("Bend", data / "Animations/Bend.anm");
    bend.load();
    EXPECT_EQ(bend.getDuration(), 1.0);
    EXPECT_EQ(bend.getBoneNames(), (std::vector<std::string>{"Lower", "Upper"}));
}
