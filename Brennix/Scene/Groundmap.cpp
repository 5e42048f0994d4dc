#include "Brennix/Scene/Groundmap.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/TerrainPass.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Feature.h"
#include "Brennix/World/FeatureType.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene {

using ferun::core::Vector;

Groundmap::Mesh::Mesh(ferun::video::Video& video, const std::string& name) : ferun::video::Mesh(video, name)
{
    ferun::video::VertexLayout& layout = getVertices().getLayout();
    layout.addAttribute("vertexPosition", 3);
    layout.addAttribute("vertexTextureCoordinate", 2);
    layout.addAttribute("vertexColor", 4);
    setUsage(Usage::DYNAMIC);
}

Groundmap::Groundmap(Scene& scene) : scene(scene)
{
    ferun::video::Video& video = scene.getVideo();
    stamp = &video.getTextureManager().get("Terrain/CellMask", true);
    stampMesh0 = static_cast<Mesh*>(video.getMeshManager().insert("Groundmap0", std::make_unique<Mesh>(video, "Groundmap0")));
    stampMesh1 = static_cast<Mesh*>(video.getMeshManager().insert("Groundmap1", std::make_unique<Mesh>(video, "Groundmap1")));
    target0 = &video.getTextureManager().get("Groundmap0", true);
    target1 = &video.getTextureManager().get("Groundmap1", true);
}

Groundmap::~Groundmap() = default;

void Groundmap::addStamp(ferun::video::Mesh& mesh, const Vector& centre, float angle, float halfSize, const Vector& color)
{
    const double radians = static_cast<double>(angle) * 3.1415927 / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    const Vector u(halfSize * cosine, halfSize * sine, 0, 0);
    const Vector v(-halfSize * sine, halfSize * cosine, 0, 0);
    std::vector<float>& vertices = mesh.getVertices().getData();
    const auto first = static_cast<std::uint32_t>(vertices.size() / 9);
    const auto corner = [&](float a, float b, float s, float t) {
        vertices.insert(vertices.end(), {centre.x + a * u.x + b * v.x, centre.y + a * u.y + b * v.y, 0.0f, s, t,
                                         color.x, color.y, color.z, color.w});
    };
    corner(-1, -1, 0, 1);
    corner(1, -1, 1, 1);
    corner(1, 1, 1, 0);
    corner(-1, 1, 0, 0);
    mesh.getIndices()->getData().insert(mesh.getIndices()->getData().end(),
                                        {first, first + 1, first + 2, first + 2, first + 3, first});
}

void Groundmap::buildStampMeshes()
{
    for (Mesh* mesh : {stampMesh0, stampMesh1}) {
        mesh->getVertices().getData().clear();
        mesh->getIndices()->getData().clear();
    }
    const world::World& world = scene.getWorld();
    ferun::core::MersenneTwister random(world.getWorldParameters().getSeed());
    for (const world::Tile* tile : world.getTileManager().getEntities()) {
        for (const world::Feature* feature : tile->getFeatures()) {
            const std::optional<std::int32_t>& kind = feature->getType().getGround();
            if (!kind || *kind < 0 || *kind > 7) {
                continue;
            }
            const float angle = ferun::core::Random::getReal(random, 0.0f, 360.0f);
            Vector color(0, 0, 0, 0);
            (&color.x)[*kind % 4] = 1;
            addStamp(*kind < 4 ? *stampMesh0 : *stampMesh1, tile->getPosition(), angle, 256, color);
        }
    }
    const Ground& ground = scene.getGround();
    for (std::uint32_t i = 0; i < ground.getSamplesY(); ++i) {
        for (std::uint32_t j = 0; j < ground.getSamplesX(); ++j) {
            const Vector p(TerrainSize::sampleSpacingX * static_cast<float>(j),
                           TerrainSize::sampleSpacingY * static_cast<float>(i), 0, 1);
            const float z = ground.getSampleHeight(j, i);
            const float slope = ground.getHeightDifference(p, 32);
            const float angle = ferun::core::Random::getReal(random, 0.0f, 360.0f);
            Vector color;
            if (slope > 36) {
                color = Vector(0, 0, 0, std::min(1.0f, (slope - 36) * 0.0625f));
            } else if (z < -16) {
                color = Vector(0, 0, 1, 0);
            } else {
                continue;
            }
            const float halfSize = ferun::core::Random::getReal(random, 2.0f, 4.0f) * 8;
            addStamp(*stampMesh1, p, angle, halfSize, color);
        }
    }
}

void Groundmap::build()
{
    ferun::core::logger.log("Building groundmaps ...");
    ferun::video::Video& video = scene.getVideo();
    const TerrainSize size = TerrainSize::of(scene.getWorld());

    ferun::video::PrimaryCommandBuffer commandBuffer(video);
    commandBuffer.setTrackingFrame(false);
    commandBuffer.build();
    commandBuffer.begin();
    stamp->markUsed(commandBuffer);
    buildStampMeshes();
    for (Mesh* mesh : {stampMesh0, stampMesh1}) {
        mesh->release();
        mesh->build(commandBuffer);
    }
    std::vector<TerrainPass::Target> targets;
    for (std::uint32_t index = 0; index < 2; ++index) {
        ferun::video::Texture& target = getTarget(index);
        const std::string name = index == 0 ? "Groundmap0" : "Groundmap1";
        ferun::video::Framebuffer& framebuffer = video.getFramebufferManager().get(name, true);
        ferun::video::Framebuffer& continuation = video.getFramebufferManager().get(name + "Continue", true);
        framebuffer.release();
        continuation.release();
        target.release();
        target.getPixels().clear();
        target.setSize(Vector(static_cast<float>(size.samplesX()), static_cast<float>(size.samplesY()), 0, 1));
        target.build(commandBuffer);
        framebuffer.build();
        continuation.build();
        targets.push_back({&framebuffer, &continuation, &getStampMesh(index)});
    }
    TerrainPass::draw(video, commandBuffer, "Groundmap", *stamp, TerrainPass::getProjection(size),
                      ferun::core::Color(0, 0, 0, 0), targets);
    target0->setPixelsFromImage();
    target1->setPixelsFromImage();
}

} // namespace brennix::scene
