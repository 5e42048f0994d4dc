#include "Brennix/Scene/Groundmap.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/TerrainPass.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/ThreadPool.h"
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
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace brennix::scene {

using ferun::core::Vector;

namespace {

constexpr std::uint32_t floatsPerStamp = 4 * 9;
constexpr std::uint32_t indicesPerStamp = 6;

// Writes a stamp's four corners and two triangles; first is the index of its first corner.
void writeStamp(float* vertices, std::uint32_t* indices, std::uint32_t first, const Vector& centre, float angle,
                float halfSize, const Vector& color)
{
    const double radians = static_cast<double>(angle) * 3.1415927 / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    const float ux = halfSize * cosine;
    const float uy = halfSize * sine;
    const float vx = -halfSize * sine;
    const float vy = halfSize * cosine;
    const auto corner = [&](float a, float b, float s, float t) {
        const float values[9] = {centre.x + a * ux + b * vx, centre.y + a * uy + b * vy, 0.0f, s, t,
                                 color.x, color.y, color.z, color.w};
        std::copy(std::begin(values), std::end(values), vertices);
        vertices += 9;
    };
    corner(-1, -1, 0, 1);
    corner(1, -1, 1, 1);
    corner(1, 1, 1, 0);
    corner(-1, 1, 0, 0);
    const std::uint32_t corners[indicesPerStamp] = {first, first + 1, first + 2, first + 2, first + 3, first};
    std::copy(std::begin(corners), std::end(corners), indices);
}

// Where a coordinate falls between the grid's samples along one axis: the two samples and
// the weight of the second, as Ground::getHeight finds them.
struct GridSpan {
    std::uint32_t low;
    std::uint32_t high;
    float weight;
};

GridSpan locateOnGrid(float coordinate, float spacing, std::uint32_t samples)
{
    const float u = std::clamp(coordinate / spacing, 0.0f, static_cast<float>(samples - 1));
    GridSpan span{};
    span.low = static_cast<std::uint32_t>(std::floor(u));
    span.high = static_cast<std::uint32_t>(std::ceil(u));
    span.weight = u - static_cast<float>(span.low);
    return span;
}

// Ground::getHeight's step between two samples, in the same arithmetic: the slopes found here
// are the ground's own to the bit.
float blendHeights(float a, float b, float f)
{
    return static_cast<float>(static_cast<double>(a) * (1.0 - static_cast<double>(f)) + static_cast<double>(f * b));
}

// A sample's stamp, before and after its draws.
struct SampleStamp {
    std::uint32_t column;
    Vector color;
    float angle;
    float halfSize;
};

} // namespace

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
    const ferun::video::Texture& cellMask = video.getTextureManager().get("Terrain/CellMask", true);
    stamp = std::make_unique<ferun::video::Texture>(video, "Groundmap/Stamp", cellMask.getPath());
    stamp->setAnisotropic(false);
    stamp->load();
    stampMesh0 = static_cast<Mesh*>(video.getMeshManager().insert("Groundmap0", std::make_unique<Mesh>(video, "Groundmap0")));
    stampMesh1 = static_cast<Mesh*>(video.getMeshManager().insert("Groundmap1", std::make_unique<Mesh>(video, "Groundmap1")));
    target0 = &video.getTextureManager().get("Groundmap0", true);
    target1 = &video.getTextureManager().get("Groundmap1", true);
}

Groundmap::~Groundmap() = default;

void Groundmap::addStamp(ferun::video::Mesh& mesh, const Vector& centre, float angle, float halfSize, const Vector& color)
{
    std::vector<float>& vertices = mesh.getVertices().getData();
    std::vector<std::uint32_t>& indices = mesh.getIndices()->getData();
    const auto first = static_cast<std::uint32_t>(vertices.size() / 9);
    vertices.resize(vertices.size() + floatsPerStamp);
    indices.resize(indices.size() + indicesPerStamp);
    writeStamp(vertices.data() + vertices.size() - floatsPerStamp, indices.data() + indices.size() - indicesPerStamp,
               first, centre, angle, halfSize, color);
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
    firstSampleIndex = static_cast<std::uint32_t>(stampMesh1->getIndices()->getData().size());
    addSampleStamps(random);
}

void Groundmap::addSampleStamps(ferun::core::MersenneTwister& random)
{
    const Ground& ground = scene.getGround();
    const std::uint32_t samplesX = ground.getSamplesX();
    const std::uint32_t samplesY = ground.getSamplesY();
    if (samplesX == 0 || samplesY == 0) {
        return;
    }
    // The heights alone, row by row, and where the points 32 units left and right of each
    // column fall: every sample asks the same of its neighbours.
    constexpr float r = 32;
    const std::vector<float>& grid = ground.getGrid();
    std::vector<float> heights(std::size_t(samplesX) * samplesY);
    for (std::size_t sample = 0; sample < heights.size(); ++sample) {
        heights[sample] = grid[sample * Ground::stride + 2];
    }
    const auto spans = [](float coordinate, float spacing, std::uint32_t samples) {
        return std::array<GridSpan, 3>{locateOnGrid(coordinate - r, spacing, samples),
                                       locateOnGrid(coordinate, spacing, samples),
                                       locateOnGrid(coordinate + r, spacing, samples)};
    };
    std::vector<std::array<GridSpan, 3>> columnSpans(samplesX);
    for (std::uint32_t j = 0; j < samplesX; ++j) {
        columnSpans[j] = spans(TerrainSize::sampleSpacingX * static_cast<float>(j), TerrainSize::sampleSpacingX, samplesX);
    }

    // Each row's stamps, found on the pool's workers: a cliff where the height changes by more
    // than 36 across the sample, low ground below -16.
    ferun::core::ThreadPool& pool = ferun::core::ThreadPool::getShared();
    std::vector<std::vector<SampleStamp>> rows(samplesY);
    pool.forEach(samplesY, pool.getThreadCount(), [&](std::size_t i) {
        const std::array<GridSpan, 3> y =
            spans(TerrainSize::sampleSpacingY * static_cast<float>(i), TerrainSize::sampleSpacingY, samplesY);
        const auto height = [&](const GridSpan& column, const GridSpan& row) {
            const float* low = heights.data() + std::size_t(row.low) * samplesX;
            const float* high = heights.data() + std::size_t(row.high) * samplesX;
            return blendHeights(blendHeights(low[column.low], low[column.high], column.weight),
                                blendHeights(high[column.low], high[column.high], column.weight), row.weight);
        };
        std::vector<SampleStamp>& stamps = rows[i];
        for (std::uint32_t j = 0; j < samplesX; ++j) {
            const std::array<GridSpan, 3>& x = columnSpans[j];
            // Across both diagonals, along y and along x.
            const float slope = std::max({std::abs(height(x[0], y[2]) - height(x[2], y[0])),
                                          std::abs(height(x[0], y[0]) - height(x[2], y[2])),
                                          std::abs(height(x[1], y[0]) - height(x[1], y[2])),
                                          std::abs(height(x[0], y[1]) - height(x[2], y[1]))});
            const float z = heights[i * samplesX + j];
            if (slope > 36) {
                stamps.push_back({j, Vector(0, 0, 0, std::min(1.0f, (slope - 36) * 0.0625f)), 0, 0});
            } else if (z < -16) {
                stamps.push_back({j, Vector(0, 0, 1, 0), 0, 0});
            }
        }
    });

    // The draws in the samples' order: an angle for every sample, a size for each stamp. A
    // float draw takes one output of the generator.
    std::vector<std::size_t> firstStamps(samplesY);
    std::size_t count = 0;
    for (std::uint32_t i = 0; i < samplesY; ++i) {
        std::uint32_t drawn = 0;
        for (SampleStamp& stamp : rows[i]) {
            random.discard(stamp.column - drawn);
            stamp.angle = ferun::core::Random::getReal(random, 0.0f, 360.0f);
            stamp.halfSize = ferun::core::Random::getReal(random, 2.0f, 4.0f) * 8;
            drawn = stamp.column + 1;
        }
        random.discard(samplesX - drawn);
        firstStamps[i] = count;
        count += rows[i].size();
    }

    // The corners, row by row on the workers, each row in its place after the feature stamps.
    std::vector<float>& vertices = stampMesh1->getVertices().getData();
    std::vector<std::uint32_t>& indices = stampMesh1->getIndices()->getData();
    const std::size_t features = vertices.size() / floatsPerStamp;
    FERUN_ASSERT_MSG((features + count) * 4 <= std::numeric_limits<std::uint32_t>::max(),
                     "the stamps' corners have 32-bit indices");
    vertices.resize((features + count) * floatsPerStamp);
    indices.resize((features + count) * indicesPerStamp);
    pool.forEach(samplesY, pool.getThreadCount(), [&](std::size_t i) {
        std::size_t index = features + firstStamps[i];
        for (const SampleStamp& stamp : rows[i]) {
            const Vector p(TerrainSize::sampleSpacingX * static_cast<float>(stamp.column),
                           TerrainSize::sampleSpacingY * static_cast<float>(i), 0, 1);
            writeStamp(vertices.data() + index * floatsPerStamp, indices.data() + index * indicesPerStamp,
                       static_cast<std::uint32_t>(index * 4), p, stamp.angle, stamp.halfSize, stamp.color);
            ++index;
        }
    });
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
        // The sample stamps, a few texels each, are the small quads.
        targets.push_back({&framebuffer, &continuation, &getStampMesh(index),
                           index == 1 ? firstSampleIndex : std::numeric_limits<std::uint32_t>::max()});
    }
    TerrainPass::draw(video, commandBuffer, "Groundmap", *stamp, TerrainPass::getProjection(size),
                      ferun::core::Color(0, 0, 0, 0), targets);
    target0->setPixelsFromImage();
    target1->setPixelsFromImage();
}

} // namespace brennix::scene
