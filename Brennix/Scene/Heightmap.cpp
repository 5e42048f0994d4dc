#include "Brennix/Scene/Heightmap.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/TerrainPass.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <array>

namespace brennix::scene {

using ferun::core::Vector;

namespace {

constexpr std::uint32_t stride = 6;
constexpr std::uint32_t shapeVertices = 13;
// A level of 4 fills the byte: 4 x 0.25 = 1.
constexpr std::uint32_t highestLevel = 4;

} // namespace

Heightmap::Heightmap(Scene& scene) : scene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    shape = &video.getMeshManager().get("DualHexagon", true);
    const ferun::video::Texture& heightfields = video.getTextureManager().get("Terrain/HeightfieldsMask", true);
    mask = std::make_unique<ferun::video::Texture>(video, "Heightmap/Mask", heightfields.getPath());
    mask->setAnisotropic(false);
    mask->load();
    auto made = std::make_unique<ferun::video::Mesh>(video, "Heightmap");
    made->setUsage(ferun::video::Mesh::Usage::DYNAMIC);
    ferun::video::VertexLayout& layout = made->getVertices().getLayout();
    layout.addAttribute("vertexPosition", 3);
    layout.addAttribute("vertexTextureCoordinate", 2);
    layout.addAttribute("vertexIntensity", 1);
    mesh = video.getMeshManager().insert("Heightmap", std::move(made));
    target = &video.getTextureManager().get("Heightmap", true);
}

Heightmap::~Heightmap() = default;

void Heightmap::appendTile(ferun::video::Mesh& mesh, const ferun::video::Mesh& shape, const world::Tile& tile,
                           ferun::core::MersenneTwister& random)
{
    const std::vector<float>& source = shape.getVertices().getData();
    FERUN_ASSERT_MSG(shape.getVertices().getLayout().getSize() == stride && source.size() >= shapeVertices * stride,
                     "the tile shape has 13 vertices of 6 floats");
    std::vector<float>& vertices = mesh.getVertices().getData();
    const auto first = static_cast<std::uint32_t>(vertices.size() / stride);
    mesh.add(shape, ferun::core::Matrix());
    float* copy = vertices.data() + std::size_t(first) * stride;

    std::array<Vector, 6> outer{};
    std::array<Vector, 6> inner{};
    const Vector& position = tile.getPosition();
    for (std::size_t direction = 0; direction < 6; ++direction) {
        const world::Tile* neighbor = tile.getNeighbors()[direction];
        if (neighbor == nullptr) {
            continue;
        }
        const Vector offset(neighbor->getPosition().x - position.x, neighbor->getPosition().y - position.y, 0, 0);
        const auto scaled = [&offset](float factor) { return Vector(offset.x * factor, offset.y * factor, 0, 0); };
        if (neighbor->getLevel() >= tile.getLevel()) {
            outer[direction] = scaled(0.5f);
            inner[direction] = scaled(0.5f);
        } else if (neighbor->getLevel() + 1 == tile.getLevel()) {
            outer[direction] = offset;
        } else {
            outer[direction] = scaled(0.25f);
        }
    }
    for (std::uint32_t k = 1; k <= 6; ++k) {
        const std::size_t a = (k + 3) % 6;
        const std::size_t b = (k + 4) % 6;
        float* innerVertex = copy + std::size_t(k) * stride;
        float* outerVertex = copy + std::size_t(k + 6) * stride;
        innerVertex[0] += 0.5f * (inner[a].x + inner[b].x);
        innerVertex[1] += 0.5f * (inner[a].y + inner[b].y);
        outerVertex[0] += 0.5f * (outer[a].x + outer[b].x);
        outerVertex[1] += 0.5f * (outer[a].y + outer[b].y);
    }
    const float p = static_cast<float>(ferun::core::Random::getInt(random, 0, 3)) * 0.25f;
    const float q = static_cast<float>(ferun::core::Random::getInt(random, 0, 3)) * 0.25f;
    const auto intensity = static_cast<float>(static_cast<double>(std::min(tile.getLevel(), highestLevel)) * 0.25);
    const std::size_t end = vertices.size();
    for (std::size_t at = std::size_t(first) * stride; at < end; at += stride) {
        vertices[at] += position.x;
        vertices[at + 1] += position.y;
        vertices[at + 3] += p;
        vertices[at + 4] += q;
        vertices[at + 5] = intensity;
    }
}

void Heightmap::build()
{
    ferun::core::logger.log("Building heightmap ...");
    ferun::video::Video& video = scene.getVideo();
    const world::World& world = scene.getWorld();
    const TerrainSize size = TerrainSize::of(world);

    ferun::video::PrimaryCommandBuffer commandBuffer(video);
    commandBuffer.setTrackingFrame(false);
    commandBuffer.build();
    commandBuffer.begin();
    shape->markUsed(commandBuffer);
    mask->markUsed(commandBuffer);

    // The texture's pixels hold the last read-back: emptied, it builds as a render target again.
    ferun::video::Framebuffer& framebuffer = video.getFramebufferManager().get("Heightmap", true);
    ferun::video::Framebuffer& continuation = video.getFramebufferManager().get("HeightmapContinue", true);
    framebuffer.release();
    continuation.release();
    target->release();
    target->getPixels().clear();
    target->setSize(Vector(static_cast<float>(size.samplesX()), static_cast<float>(size.samplesY()), 0, 1));
    target->build(commandBuffer);
    framebuffer.build();
    continuation.build();

    mesh->getVertices().getData().clear();
    if (mesh->getIndices() != nullptr) {
        mesh->getIndices()->getData().clear();
    }
    ferun::core::MersenneTwister random(world.getWorldParameters().getSeed());
    std::uint32_t tooHigh = 0;
    for (const world::Tile* tile : world.getTileManager().getEntities()) {
        tooHigh += tile->getLevel() > highestLevel ? 1 : 0;
        appendTile(*mesh, *shape, *tile, random);
    }
    if (tooHigh != 0) {
        FERUN_LOG_WARNING(std::to_string(tooHigh) + " tiles above level " + std::to_string(highestLevel) +
                          " are drawn at that level.");
    }
    mesh->release();
    mesh->build(commandBuffer);

    TerrainPass::draw(video, commandBuffer, "Heightmap", *mask, TerrainPass::getProjection(size),
                      ferun::core::Color(0, 0, 0, 1),
                      {{&framebuffer, &video.getFramebufferManager().get("HeightmapContinue", true), mesh}});
    target->setPixelsFromImage();
}

} // namespace brennix::scene
