#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Groundmap.h"
#include "Brennix/Scene/Heightmap.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Support/GeneratedWorld.h"
#include "Ferun/Core/CRC32.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Vertices.h"

#include "Support/GameSceneHarness.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

using brennix::scene::Ground;
using brennix::test::GameSceneHarness;
using brennix::test::GeneratedWorld;
using ferun::core::Vector;

// Which cells each tile's strip covers: every cell of the grid belongs to one tile.
TEST(TerrainTest, TileRectanglesCoverTheGridOnce)
{
    struct Case {
        std::uint32_t column, row, width, firstColumn, quads;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, 0, 48},   // a 1 x 1 map: the only tile is the last of an even row
        {0, 1, 4, 0, 48},   {1, 1, 4, 48, 32}, {2, 1, 4, 80, 32}, {3, 1, 4, 112, 32},
        {0, 0, 4, 0, 32},   {3, 0, 4, 96, 48},
    };
    for (const Case& test : cases) {
        const Ground::Rectangle rectangle = Ground::getRectangle(test.column, test.row, test.width);
        EXPECT_EQ(rectangle.firstColumn, test.firstColumn) << test.column << "," << test.row;
        EXPECT_EQ(rectangle.quads, test.quads) << test.column << "," << test.row;
        EXPECT_EQ(rectangle.firstRow, 32 * test.row);
    }
    // Rows of 2 (quads + 1) indices, joined by two degenerate ones.
    const std::uint32_t samplesX = 32 * 4 + 17;
    const std::vector<std::uint32_t> indices = Ground::getStripIndices(Ground::getRectangle(1, 1, 4), samplesX);
    ASSERT_EQ(indices.size(), 32u * 2u * 33u + 31u * 2u);
    EXPECT_EQ(indices[0], 33 * samplesX + 48);
    EXPECT_EQ(indices[1], 32 * samplesX + 48);
    EXPECT_EQ(indices[66], indices[65]);
    EXPECT_EQ(indices[67], 34 * samplesX + 48);
}

// The heightmap's size follows the map; each tile whose neighbours share its level shows that
// level at its centre (the byte is read back from the GPU); the ground reads the bytes as
// heights, its strips and meshes are registered by position key, and height queries clamp at
// the edges and interpolate between samples; a mesh projected onto the terrain lies on it.
TEST(TerrainTest, HeightmapAndGroundFollowTheTiles)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    const brennix::scene::TerrainSize size = brennix::scene::TerrainSize::of(harness.getWorld());
    EXPECT_EQ(size.width, 32u);
    EXPECT_EQ(size.height, 24u);
    const ferun::video::Texture& heightmap = scene.getHeightmap().getTarget();
    EXPECT_EQ(heightmap.getSize().x, 32.0f * 32 + 17);
    EXPECT_EQ(heightmap.getSize().y, 32.0f * 24 + 1);
    EXPECT_EQ(heightmap.getPixels().size(), std::size_t(1041) * 769);

    const Ground& ground = scene.getGround();
    std::uint32_t plateaus = 0;
    std::set<std::uint32_t> levels;
    for (const brennix::world::Tile* tile : harness.getWorld().getTileManager().getEntities()) {
        bool flat = true;
        for (const brennix::world::Tile* neighbor : tile->getNeighbors()) {
            flat = flat && neighbor != nullptr && neighbor->getLevel() == tile->getLevel();
        }
        if (!flat || tile->getLevel() > 4) {
            continue;
        }
        ++plateaus;
        levels.insert(tile->getLevel());
        // Level 4 is the full byte: +64; level 0 is -64; the mask keeps about 96 % and more.
        const float expected = static_cast<float>(tile->getLevel()) * 0.25f * 128.0f - 64.0f;
        const float height = ground.getHeight(tile->getPosition());
        EXPECT_LE(height, expected + 1.0f) << tile->getPositionKey();
        EXPECT_GE(height, expected - 0.08f * 128.0f - 1.0f) << tile->getPositionKey();
        const ferun::video::Mesh* mesh = scene.getVideo().getMeshManager().find(Ground::getMeshName(*tile));
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getPrimitiveTopology(), ferun::video::PrimitiveTopology::TRIANGLE_STRIP);
        EXPECT_EQ(&mesh->getVertices(), &scene.getGround().getModels().get(tile->getID()).getMesh()->getVertices());
    }
    EXPECT_GT(plateaus, 10u);
    EXPECT_GE(levels.size(), 2u);

    // Samples and edges: a position on a sample is its height; off the map the nearest edge's.
    const std::uint32_t lastX = ground.getSamplesX() - 1;
    const std::uint32_t lastY = ground.getSamplesY() - 1;
    EXPECT_EQ(ground.getHeight(Vector(8 * 10, 6.9375f * 7, 0, 1)), ground.getSampleHeight(10, 7));
    EXPECT_EQ(ground.getHeight(Vector(-500, -500, 0, 1)), ground.getSampleHeight(0, 0));
    EXPECT_EQ(ground.getHeight(Vector(1e6f, 1e6f, 0, 1)), ground.getSampleHeight(lastX, lastY));
    EXPECT_EQ(ground.getHeight(Vector(-20, 6.9375f * 3, 0, 1)), ground.getSampleHeight(0, 3));
    // Half way between two samples of a row: their mean.
    const float mean = (ground.getSampleHeight(20, 9) + ground.getSampleHeight(21, 9)) / 2;
    EXPECT_NEAR(ground.getHeight(Vector(8 * 20 + 4, 6.9375f * 9, 0, 1)), mean, 1e-4f);
    const Vector normal = ground.getNormal(Vector(8 * 20, 6.9375f * 9, 0, 1));
    EXPECT_GT(normal.z, 0.0f);
    EXPECT_EQ(normal.w, 1.0f);
    // Smoothing: half the point, an eighth of each of four points 8 units along and across.
    const Vector p(300, 400, 0, 1);
    const float smoothed = 0.5f * ground.getHeight(p) + 0.125f * (ground.getHeight(Vector(300, 408, 0, 1)) +
                                                                 ground.getHeight(Vector(300, 392, 0, 1)) +
                                                                 ground.getHeight(Vector(308, 400, 0, 1)) +
                                                                 ground.getHeight(Vector(292, 400, 0, 1)));
    const Vector position = ground.getSmoothedPosition(p, Vector(0, 3, 0, 0), 8);
    EXPECT_EQ(position.x, 300);
    EXPECT_EQ(position.y, 400);
    EXPECT_NEAR(position.z, smoothed, 1e-3f);
    EXPECT_GT(ground.getSmoothedNormal(p, Vector(0, 3, 0, 0), 8).z, 0.0f);
    EXPECT_THROW(ground.getSmoothedPosition(p, Vector(0, 0, 1, 0), 8), ferun::core::Exception);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());

    // A flat square laid over the terrain takes the samples under it, 2 units above the ground
    // (or relative to its position and flat), with texture coordinates linear in its own x and
    // y; a footprint narrower than a sample column adds nothing.
    {
        ferun::video::Mesh& square = ground.createMesh("");
        EXPECT_EQ(square.getVertices().getLayout().getSize(), 12u);
        EXPECT_EQ(scene.getVideo().getMeshManager().find(square.getName()), &square);
        // Two counter-clockwise triangles from (-32, -32) to (32, 32), u and v from 0 to 1.
        const float corners[4][2] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
        for (const int corner : {0, 1, 2, 2, 3, 0}) {
            const float x = corners[corner][0];
            const float y = corners[corner][1];
            const float vertex[12] = {x, y, 0, (x + 32) / 64, (y + 32) / 64, 0, 0, 1, 1, 0, 0, 1};
            square.getVertices().getData().insert(square.getVertices().getData().end(), std::begin(vertex), std::end(vertex));
        }
        const Vector position(2000, 1500, 0, 1);
        for (const bool flat : {false, true}) {
            ferun::video::Mesh& target = ground.createMesh("");
            ground.projectMesh(target, square, position, 90, 1, 0, flat, false);
            const std::vector<float>& vertices = target.getVertices().getData();
            const std::vector<std::uint32_t>& indices = target.getIndices()->getData();
            const std::size_t count = vertices.size() / 12;
            // 9 sample columns and 9 or 10 rows lie under 64 x 64 units.
            EXPECT_GE(count, 72u) << flat;
            EXPECT_LE(count, 100u) << flat;
            EXPECT_GT(indices.size(), 0u);
            EXPECT_EQ(indices.size() % 6, 0u);
            EXPECT_TRUE(std::all_of(indices.begin(), indices.end(), [count](std::uint32_t index) { return index < count; }));
            for (std::size_t vertex = 0; vertex < count; ++vertex) {
                const float* record = &vertices[vertex * 12];
                const Vector world(flat ? record[0] + position.x : record[0], flat ? record[1] + position.y : record[1], 0, 1);
                EXPECT_LE(std::abs(world.x - position.x), 32.001f);
                EXPECT_LE(std::abs(world.y - position.y), 32.001f);
                EXPECT_NEAR(record[2], flat ? 2.0f : ground.getHeight(world) + 2, 1e-3f);
                // Turned by a quarter: the square's own x runs along the map's y.
                EXPECT_NEAR(record[3], (world.y - position.y + 32) / 64, 1e-3f);
                EXPECT_NEAR(record[4], (-(world.x - position.x) + 32) / 64, 1e-3f);
                if (flat) {
                    EXPECT_EQ(record[7], 1.0f);
                }
            }
        }
        ferun::video::Mesh& narrow = ground.createMesh("");
        ground.projectMesh(narrow, square, Vector(2004, 1503, 0, 1), 0, 0.05f, 0, false, false);
        EXPECT_TRUE(narrow.getVertices().getData().empty());
    }
}

// The heightmap and the groundmaps are drawn flat: the anisotropic filtering setting, whose
// change builds every file texture again, leaves their pixels as they were, whether it is
// changed before a scene's first build or between two (a software driver also takes many times
// as long for a pass that filters anisotropically).
TEST(TerrainTest, TerrainTexturesIgnoreTheAnisotropicFilteringSetting)
{
    const auto pixels = [](const brennix::scene::Scene& scene) {
        return std::array<std::vector<std::uint8_t>, 3>{scene.getHeightmap().getTarget().getPixels(),
                                                        scene.getGroundmap().getTarget(0).getPixels(),
                                                        scene.getGroundmap().getTarget(1).getPixels()};
    };
    const auto filterAnisotropically = [](brennix::scene::Scene& scene) {
        ferun::video::TextureManager& textures = scene.getVideo().getTextureManager();
        textures.setMaxAnisotropy(16);
        for (ferun::video::Texture* texture : textures.getAll()) {
            if (texture != nullptr && texture->isBuilt() && !texture->getPixels().empty() &&
                !texture->getExtension().empty()) {
                texture->release();
            }
        }
    };
    std::array<std::vector<std::uint8_t>, 3> unfiltered;
    {
        GameSceneHarness harness;
        harness.build();
        unfiltered = pixels(harness.get());
        ASSERT_FALSE(unfiltered[2].empty());
        filterAnisotropically(harness.get());
        harness.build();
        const std::array<std::vector<std::uint8_t>, 3> between = pixels(harness.get());
        for (std::size_t index = 0; index < unfiltered.size(); ++index) {
            EXPECT_TRUE(between[index] == unfiltered[index]) << "texture " << index;
        }
    }
    GameSceneHarness harness;
    filterAnisotropically(harness.get());
    harness.build();
    const std::array<std::vector<std::uint8_t>, 3> first = pixels(harness.get());
    for (std::size_t index = 0; index < unfiltered.size(); ++index) {
        EXPECT_TRUE(first[index] == unfiltered[index]) << "texture " << index;
    }
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The stamps draw from their own generator seeded with the world's seed: two builds give the
// same meshes byte for byte, and the thread's generator, which game rules draw from, is left
// where it was. The sample stamps follow the samples' order and each stands where the ground's
// own height queries find a cliff or low ground.
TEST(TerrainTest, GroundmapStampsRepeatAndLeaveTheThreadGenerator)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    brennix::scene::Groundmap& groundmap = scene.getGroundmap();
    const std::vector<float> first0 = groundmap.getStampMesh(0).getVertices().getData();
    const std::vector<float> first1 = groundmap.getStampMesh(1).getVertices().getData();
    EXPECT_FALSE(first1.empty());

    ferun::core::Random::seed(1234);
    const std::uint32_t expected = ferun::core::Random::getInt(0u, 1000000u);
    ferun::core::Random::seed(1234);
    groundmap.buildStampMeshes();
    EXPECT_EQ(ferun::core::Random::getInt(0u, 1000000u), expected);

    const auto& again0 = groundmap.getStampMesh(0).getVertices().getData();
    const auto& again1 = groundmap.getStampMesh(1).getVertices().getData();
    ASSERT_EQ(again0.size(), first0.size());
    ASSERT_EQ(again1.size(), first1.size());
    EXPECT_EQ(std::memcmp(again0.data(), first0.data(), first0.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(again1.data(), first1.data(), first1.size() * sizeof(float)), 0);

    // Cliff stamps ramp their alpha from a slope of 36 to 52; low ground paints blue.
    for (std::size_t vertex = 0; vertex < again1.size(); vertex += 9) {
        const float blue = again1[vertex + 7];
        const float alpha = again1[vertex + 8];
        EXPECT_TRUE((blue == 1 && alpha == 0) || (blue == 0 && alpha > 0 && alpha <= 1) ||
                    (blue == 0 && alpha == 0 && (again1[vertex + 5] + again1[vertex + 6]) == 1));
    }
    EXPECT_EQ(groundmap.getTarget(1).getPixels().size(), std::size_t(1041) * 769 * 4);

    std::size_t featureStamps = 0;
    for (const brennix::world::Tile* tile : harness.getWorld().getTileManager().getEntities()) {
        for (const brennix::world::Feature* feature : tile->getFeatures()) {
            const std::optional<std::int32_t>& kind = feature->getType().getGround();
            featureStamps += kind && *kind >= 4 && *kind <= 7 ? 1 : 0;
        }
    }
    const Ground& ground = scene.getGround();
    std::int64_t previous = -1;
    for (std::size_t stamp = featureStamps; stamp < again1.size() / 36; ++stamp) {
        // The centre is half way between the first and the third corner.
        const float* corners = &again1[stamp * 36];
        const auto column = static_cast<std::int64_t>(std::lround((corners[0] + corners[18]) / 2 / 8));
        const auto row = static_cast<std::int64_t>(std::lround((corners[1] + corners[19]) / 2 / 6.9375f));
        const std::int64_t sample = row * ground.getSamplesX() + column;
        ASSERT_GT(sample, previous) << stamp;
        previous = sample;
        if (stamp % 53 != 0) {
            continue;
        }
        const Vector p(8.0f * static_cast<float>(column), 6.9375f * static_cast<float>(row), 0, 1);
        const float slope = ground.getHeightDifference(p, 32);
        if (slope > 36) {
            EXPECT_EQ(corners[8], std::min(1.0f, (slope - 36) * 0.0625f)) << stamp;
        } else {
            EXPECT_EQ(corners[7], 1.0f) << stamp;
            EXPECT_LT(ground.getSampleHeight(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)), -16)
                << stamp;
        }
    }
}

// The tiles' mask cells come from the heightmap's own generator seeded with the world's seed: a
// build on another thread with the thread's generator elsewhere gives the same vertices and the
// same bytes read back, and leaves the thread's generator where it was; the cells are quarters
// of the mask and vary between tiles; another seed gives another pattern.
TEST(TerrainTest, HeightmapMaskCellsFollowTheWorldsSeed)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    brennix::scene::Heightmap& heightmap = scene.getHeightmap();
    const std::vector<float> first = heightmap.getMesh().getVertices().getData();
    const std::vector<std::uint8_t> firstBytes = heightmap.getTarget().getPixels();
    ASSERT_FALSE(first.empty());

    ferun::core::Random::seed(1234);
    const ferun::core::MersenneTwister before = ferun::core::Random::getEngine();
    heightmap.build();
    EXPECT_TRUE(ferun::core::Random::getEngine() == before);
    const std::vector<float>& again = heightmap.getMesh().getVertices().getData();
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size() * sizeof(float)), 0);
    EXPECT_TRUE(heightmap.getTarget().getPixels() == firstBytes);

    // Each tile's centre: the shape's own texture coordinates plus the cell's offsets.
    const ferun::video::Mesh& shape = *scene.getVideo().getMeshManager().find("DualHexagon");
    const std::vector<float>& source = shape.getVertices().getData();
    const std::size_t perTile = source.size();
    ASSERT_EQ(first.size(), perTile * harness.getWorld().getTileManager().getEntities().size());
    std::set<std::pair<long, long>> cells;
    for (std::size_t at = 0; at < first.size(); at += perTile) {
        std::array<long, 2> quarters{};
        for (std::size_t axis = 0; axis < 2; ++axis) {
            const float offset = first[at + 3 + axis] - source[3 + axis];
            quarters[axis] = std::lround(offset * 4);
            EXPECT_NEAR(offset, static_cast<float>(quarters[axis]) * 0.25f, 1e-5f);
            EXPECT_TRUE(quarters[axis] >= 0 && quarters[axis] <= 3) << offset;
        }
        cells.emplace(quarters[0], quarters[1]);
    }
    EXPECT_EQ(cells.size(), 16u);

    harness.getWorld().getWorldParameters().setSeed(harness.getWorld().getWorldParameters().getSeed() + 1);
    heightmap.build();
    const std::vector<float>& other = heightmap.getMesh().getVertices().getData();
    ASSERT_EQ(other.size(), first.size());
    EXPECT_NE(std::memcmp(other.data(), first.data(), first.size() * sizeof(float)), 0);
}

// On a fixed ground (blocks of a tile's size at levels from a seeded generator, a little noise
// on top: cliffs between the blocks, low ground in the lowest) the stamps of a seed are the same
// bytes on every machine and however many workers weigh the samples.
TEST(TerrainTest, GroundmapStampsOfAFixedGroundKeepTheirBytes)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    const brennix::scene::TerrainSize size = brennix::scene::TerrainSize::of(harness.getWorld());
    ferun::video::Texture& heightmap = scene.getHeightmap().getTarget();
    heightmap.setSize(Vector(static_cast<float>(size.samplesX()), static_cast<float>(size.samplesY()), 0, 1));
    std::vector<std::uint8_t>& bytes = heightmap.getPixels();
    bytes.assign(std::size_t(size.samplesX()) * size.samplesY(), 0);
    ferun::core::MersenneTwister random(77);
    std::vector<std::uint32_t> levels(std::size_t(size.width + 1) * (size.height + 1));
    for (std::uint32_t& level : levels) {
        level = random() % 5;
    }
    for (std::uint32_t y = 0; y < size.samplesY(); ++y) {
        for (std::uint32_t x = 0; x < size.samplesX(); ++x) {
            const std::uint32_t level = levels[std::size_t(y / 32) * (size.width + 1) + x / 32];
            bytes[std::size_t(y) * size.samplesX() + x] = static_cast<std::uint8_t>(std::min(255u, level * 60 + random() % 8));
        }
    }
    scene.getGround().build();
    brennix::scene::Groundmap& groundmap = scene.getGroundmap();
    groundmap.buildStampMeshes();

    const auto checksum = [](const auto& values) {
        ferun::core::CRC32 crc;
        crc.process(values.data(), values.size() * sizeof(values[0]));
        return crc.value();
    };
    const std::vector<float>& vertices1 = groundmap.getStampMesh(1).getVertices().getData();
    EXPECT_EQ(vertices1.size() / 36, 443894u);
    EXPECT_EQ(checksum(groundmap.getStampMesh(0).getVertices().getData()), 0x0b40312au);
    EXPECT_EQ(checksum(groundmap.getStampMesh(0).getIndices()->getData()), 0x9b3d3974u);
    EXPECT_EQ(checksum(vertices1), 0xb818f032u);
    EXPECT_EQ(checksum(groundmap.getStampMesh(1).getIndices()->getData()), 0x9faa97a3u);
}

// A stamp is a square turned about its centre, two triangles over four corners.
TEST(TerrainTest, StampQuad)
{
    GameSceneHarness harness;
    brennix::scene::Groundmap::Mesh mesh(harness.getVideo().getVideo(), "");
    brennix::scene::Groundmap::addStamp(mesh, Vector(100, 200, 0, 1), 90, 10, Vector(0, 1, 0, 0));
    const std::vector<float>& vertices = mesh.getVertices().getData();
    ASSERT_EQ(vertices.size(), 36u);
    // c - v - u with u = (0, 10) and v = (-10, 0) after the turn.
    EXPECT_NEAR(vertices[0], 110, 1e-3);
    EXPECT_NEAR(vertices[1], 190, 1e-3);
    EXPECT_EQ(vertices[3], 0);
    EXPECT_EQ(vertices[4], 1);
    EXPECT_EQ(vertices[6], 1);
    EXPECT_EQ(mesh.getIndices()->getData(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
}

// A tile shape moves its rings towards each neighbour by the neighbour's level: half way to an
// equal or higher one (both rings), the whole way (outer ring) to one a level lower, a quarter
// to one further down; a missing neighbour moves nothing. A level above 4 draws as 4.
TEST(TerrainTest, TileShapeFollowsTheNeighbours)
{
    GameSceneHarness harness;
    brennix::world::World& world = harness.getWorld();
    const ferun::video::Mesh& shape = harness.getVideo().getVideo().getMeshManager().get("DualHexagon", false);
    ASSERT_GE(shape.getVertices().getData().size(), 13u * 6u);
    brennix::world::Tile* tile = nullptr;
    for (brennix::world::Tile* candidate : world.getTileManager().getEntities()) {
        if (std::find(candidate->getNeighbors().begin(), candidate->getNeighbors().end(), nullptr) ==
            candidate->getNeighbors().end()) {
            tile = candidate;
            break;
        }
    }
    ASSERT_NE(tile, nullptr);
    const std::vector<float>& source = shape.getVertices().getData();
    const Vector& position = tile->getPosition();
    struct Case {
        std::uint32_t neighbors;
        bool innerMoves;
        float outerFactor;
    };
    for (const Case& test : {Case{2, true, 0.5f}, Case{3, true, 0.5f}, Case{1, false, 1.0f}, Case{0, false, 0.25f}}) {
        tile->setLevel(2);
        for (brennix::world::Tile* neighbor : tile->getNeighbors()) {
            neighbor->setLevel(test.neighbors);
        }
        brennix::scene::Groundmap::Mesh mesh(harness.getVideo().getVideo(), "");
        mesh.getVertices().getLayout() = shape.getVertices().getLayout();
        ferun::core::MersenneTwister random(3);
        brennix::scene::Heightmap::appendTile(mesh, shape, *tile, random);
        const std::vector<float>& vertices = mesh.getVertices().getData();
        ASSERT_EQ(vertices.size(), source.size());
        EXPECT_FLOAT_EQ(vertices[0], position.x + source[0]);
        for (std::uint32_t k = 1; k <= 6; ++k) {
            Vector sum(0, 0, 0, 0);
            for (const std::size_t direction : {(k + 3) % 6, (k + 4) % 6}) {
                const Vector& other = tile->getNeighbors()[direction]->getPosition();
                sum.x += other.x - position.x;
                sum.y += other.y - position.y;
            }
            const float inner = test.innerMoves ? 0.25f : 0.0f;
            EXPECT_NEAR(vertices[k * 6], position.x + source[k * 6] + inner * sum.x, 1e-2f) << test.neighbors << " " << k;
            EXPECT_NEAR(vertices[k * 6 + 1], position.y + source[k * 6 + 1] + inner * sum.y, 1e-2f);
            const float outer = 0.5f * test.outerFactor;
            EXPECT_NEAR(vertices[(k + 6) * 6], position.x + source[(k + 6) * 6] + outer * sum.x, 1e-2f);
            EXPECT_NEAR(vertices[(k + 6) * 6 + 1], position.y + source[(k + 6) * 6 + 1] + outer * sum.y, 1e-2f);
        }
        EXPECT_FLOAT_EQ(vertices[5], 0.5f);
    }
    tile->setLevel(9);
    brennix::scene::Groundmap::Mesh mesh(harness.getVideo().getVideo(), "");
    mesh.getVertices().getLayout() = shape.getVertices().getLayout();
    ferun::core::MersenneTwister random(3);
    brennix::scene::Heightmap::appendTile(mesh, shape, *tile, random);
    EXPECT_FLOAT_EQ(mesh.getVertices().getData()[5], 1.0f);
}

// Map sizes come from data and saves: one past the largest the terrain draws is cut to it with
// a warning, and a size that is no positive number draws nothing, never a huge count.
TEST(TerrainTest, AMapSizeBeyondTheTerrainIsCut)
{
    GeneratedWorld world(3, 2);
    const std::uint32_t largest = ferun::core::limits::maxTerrainTiles;
    // The world's one map size, as a definition gives it.
    const auto setSize = [&world](const char* dimension) {
        boost::property_tree::ptree sizes;
        boost::property_tree::ptree size;
        size.put("<xmlattr>.dimension", dimension);
        size.put("<xmlattr>.recommendedPlayers", "2");
        sizes.add_child("size", size);
        world.get().getWorldParameters().getSizes().deserializeNode({"sizes", sizes});
    };
    struct Case {
        const char* dimension;
        std::uint32_t width;
        std::uint32_t height;
        bool warned;
    };
    const Case cases[] = {
        {"32 24", 32, 24, false},
        {"511 4", largest, 4, false},
        {"512 4", largest, 4, true},
    };
    for (const Case& testCase : cases) {
        setSize(testCase.dimension);
        ferun::test::LogCapture log;
        const brennix::scene::TerrainSize terrain = brennix::scene::TerrainSize::of(world.get());
        EXPECT_EQ(terrain.width, testCase.width) << testCase.dimension;
        EXPECT_EQ(terrain.height, testCase.height) << testCase.dimension;
        EXPECT_EQ(log.contains("is drawn as"), testCase.warned) << testCase.dimension;
    }
    // Sizes no map may have never reach the terrain: their definition is refused.
    for (const char* dimension : {"4 100000", "4000000000 -3", "0 8"}) {
        EXPECT_ANY_THROW(setSize(dimension)) << dimension;
    }
}
