#include "Brennix/Scene/Decals.h"
#include "Brennix/Scene/DecalsManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Walls.h"
#include "Brennix/Scene/WallsManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/Source.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/RenderQueue.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Vertices.h"

#include "Support/GameSceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

using brennix::test::GameSceneHarness;
using ferun::core::Vector;

namespace {

// A land tile well inside the map whose neighbours and their neighbours all exist and belong to
// no city.
brennix::world::Tile* findOpenTile(brennix::world::World& world, std::size_t skip)
{
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        if (tile->getLevel() < 2 || tile->getCity() != nullptr || tile->getDistanceToMapEdge() < 3) {
            continue;
        }
        if (skip-- == 0) {
            return tile;
        }
    }
    return nullptr;
}

// The corner position of a piece's first vertex on the tile, as the pieces are placed: turned
// about its own axis, moved out, turned to face its edge or corner, raised onto the ground.
Vector placed(const Vector& vertex, float ownTurn, float out, float facing, const brennix::world::Tile& tile,
              const brennix::scene::Ground& ground)
{
    const auto turn = [](const Vector& v, float degrees) {
        const float r = degrees * 3.1415927f / 180;
        return Vector(v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r), v.z, 1);
    };
    const Vector origin = turn(Vector(out, 0, 0, 1), facing);
    const float height = ground.getHeight(tile.getPosition() + Vector(origin.x, origin.y, 0, 0));
    Vector local = turn(turn(vertex, ownTurn) + Vector(out, 0, 0, 0), facing);
    local.z += height;
    return local;
}

std::size_t countPlaying(ferun::audio::Audio& audio)
{
    std::size_t count = 0;
    for (ferun::audio::Source* source : audio.getMixer().getCachedSources()) {
        count += source != nullptr && source->isPlaying() ? 1 : 0;
    }
    return count;
}

} // namespace

// Walls ring a city of a walled faction: a wall on each edge toward a tile of no city and a
// tower at the corner after it, turned along a wall that goes on into the city; a tile joining
// or leaving the city rebuilds its neighbours'. Walls made in play sound, walls the world
// announces again do not; a walled faction without pieces gets cities without walls and one
// warning.
TEST(WallsAndDecalsTest, WallsFollowTheCitysTiles)
{
    const std::unique_ptr<ferun::audio::Audio> nullAudio = brennix::test::makeNullAudio({"Effect"});
    ASSERT_NE(nullAudio, nullptr);
    ferun::audio::Audio& audio = *nullAudio;
    GameSceneHarness harness(5, 0, &audio);
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    brennix::world::World& world = harness.getWorld();
    brennix::world::Player& player = world.getControlledPlayer();
    brennix::scene::WallsManager& walls = *scene.getWallsManager();
    const brennix::scene::Ground& ground = scene.getGround();
    const ferun::video::Mesh& wallPiece = scene.getVideo().getMeshManager().get("Buildings/Alpha/Wall", false);
    const ferun::video::Mesh& towerPiece = scene.getVideo().getMeshManager().get("Buildings/Alpha/WallTower", false);
    const std::uint32_t pieceVertices = wallPiece.getVertices().getCount() + towerPiece.getVertices().getCount();

    // As a live world announces a tile that changed (the generated one is not live).
    const auto announce = [&world](brennix::world::Tile& tile) {
        world.getTileManager().getListeners().send(brennix::world::TileUpdatedMessage(tile, world));
    };
    brennix::world::Tile& centre = *findOpenTile(world, 0);
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        player.setVisible(*tile, true);
    }
    auto* city = world.getCityManager().add(std::make_unique<brennix::world::City>(
        player, centre, &world.getFactionManager().get("Alpha")));
    city->acquireTile(centre);
    const std::size_t silent = countPlaying(audio);
    announce(centre);
    const brennix::scene::Walls* ring = walls.find(centre.getID());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(countPlaying(audio), silent + 1);
    EXPECT_EQ(ring->getMesh()->getName(), "Dynamic/Walls" + centre.getCoordinatesText());
    EXPECT_EQ(ring->getMesh()->getVertices().getCount(), 6 * pieceVertices);
    // The first wall faces east, 134 out; the first tower stands at 30 degrees, 154 out.
    const std::vector<float>& data = ring->getMesh()->getVertices().getData();
    const std::uint32_t stride = ring->getMesh()->getVertices().getLayout().getSize();
    // Each pass that draws the ring reads its vertices with their own stride (a shorter one
    // throws stray triangles into the shadow map).
    for (const auto& entry : ring->getRenderQueues()) {
        const ferun::video::Pipeline* pipeline = entry.proxy != nullptr ? entry.proxy->getPipeline() : nullptr;
        if (pipeline == nullptr) {
            pipeline = scene.getRenderQueueManager().get(entry.queue).getPipeline();
        }
        if (pipeline != nullptr) {
            std::uint32_t read = 0;
            for (const std::int32_t size : pipeline->getVertexLayout()) {
                read += static_cast<std::uint32_t>(std::abs(size));
            }
            EXPECT_EQ(read, stride) << entry.queue;
        }
    }
    const auto vertexAt = [&](std::uint32_t index) {
        return Vector(data[index * stride], data[index * stride + 1], data[index * stride + 2], 1);
    };
    const auto pieceVertex = [](const ferun::video::Mesh& piece) {
        const std::vector<float>& values = piece.getVertices().getData();
        return Vector(values[0], values[1], values[2], 1);
    };
    const auto expectAt = [](const Vector& actual, const Vector& expected) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f);
        EXPECT_NEAR(actual.y, expected.y, 0.01f);
        EXPECT_NEAR(actual.z, expected.z, 0.01f);
    };
    expectAt(vertexAt(0), placed(pieceVertex(wallPiece), 0, 134, 0, centre, ground));
    expectAt(vertexAt(wallPiece.getVertices().getCount()), placed(pieceVertex(towerPiece), 0, 154, 30, centre, ground));

    // East joins the city: no wall toward it, the tower before it turns along the wall that goes
    // on into the city, and the new tile gets its own five.
    brennix::world::Tile& east = *centre.getNeighbor(brennix::world::TileNeighbor::East);
    city->acquireTile(east);
    announce(east);
    ASSERT_NE(walls.find(east.getID()), nullptr);
    EXPECT_EQ(walls.find(east.getID())->getMesh()->getVertices().getCount(), 5 * pieceVertices);
    EXPECT_EQ(ring->getMesh()->getVertices().getCount(), 5 * pieceVertices);
    // The pieces toward directions 1 to 5: the last tower (at 330 degrees) turned by -60.
    expectAt(vertexAt(0), placed(pieceVertex(wallPiece), 0, 134, 60, centre, ground));
    expectAt(vertexAt(4 * pieceVertices + wallPiece.getVertices().getCount()),
             placed(pieceVertex(towerPiece), -60, 154, 330, centre, ground));

    // Announced again by the next build, as after a load: walls made then stay silent.
    walls.remove(east.getID());
    const std::size_t before = countPlaying(audio);
    harness.build();
    ASSERT_NE(walls.find(east.getID()), nullptr);
    EXPECT_EQ(countPlaying(audio), before);
    ring = walls.find(centre.getID());

    // East leaves the city: its walls go and the centre's ring closes again.
    east.setCity(nullptr);
    announce(east);
    EXPECT_EQ(walls.find(east.getID()), nullptr);
    EXPECT_EQ(ring->getMesh()->getVertices().getCount(), 6 * pieceVertices);

    // A walled faction whose pieces the data lacks: walls without pieces, one warning for all.
    brennix::world::Tile& far = *findOpenTile(world, 40);
    auto* other = world.getCityManager().add(std::make_unique<brennix::world::City>(
        player, far, &world.getFactionManager().get("Oravi")));
    ASSERT_TRUE(other->getFaction().isWalls());
    for (brennix::world::Tile* tile : {&far, far.getNeighbor(brennix::world::TileNeighbor::West)}) {
        other->acquireTile(*tile);
        announce(*tile);
        ASSERT_NE(walls.find(tile->getID()), nullptr);
        EXPECT_EQ(walls.find(tile->getID())->getMesh()->getVertices().getCount(), 0u);
    }
    const std::vector<std::string> lines = harness.getVideo().getLog().getLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("has no mesh \"Buildings/Oravi/Wall") != std::string::npos; }),
              1);
}

// Land tiles with decal meshes get up to four decals, laid out the same by every manager from
// the world's seed and the tile's id, without touching the engine the rules draw from; tiles
// below land never get any; a removed tile takes its decals and their mesh along.
TEST(WallsAndDecalsTest, DecalsRepeatFromTheirSeed)
{
    std::vector<std::uint32_t> order;
    ferun::core::MersenneTwister slotRandom(3);
    order = brennix::scene::DecalsManager::permuteSlots(slotRandom);
    std::vector<std::uint32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NEAR(brennix::scene::DecalsManager::slots[0].x, 0, 1e-4f);
    EXPECT_NEAR(brennix::scene::DecalsManager::slots[0].y, 37, 1e-4f);
    EXPECT_NEAR(brennix::scene::DecalsManager::slots[3].y, -111, 1e-4f);
    EXPECT_NEAR(brennix::scene::DecalsManager::slots[4].x, 96.13f, 0.01f);

    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    brennix::world::World& world = harness.getWorld();
    brennix::scene::DecalsManager& decals = *scene.getDecalsManager();
    std::map<std::uint32_t, std::vector<float>> laid;
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        const brennix::scene::Decals* model = decals.find(tile->getID());
        if (tile->getLevel() < 2 || tile->getDecals().getMeshes().empty()) {
            EXPECT_EQ(model, nullptr) << tile->getID();
        } else if (model != nullptr) {
            EXPECT_FALSE(model->getMesh()->getVertices().getData().empty());
            laid[tile->getID()] = model->getMesh()->getVertices().getData();
        }
    }
    ASSERT_GT(laid.size(), 2u);

    // A second manager, as after a load, lays the same decals; the thread's engine is untouched.
    brennix::scene::DecalsManager again(scene);
    ferun::core::Random::seed(77);
    ferun::core::MersenneTwister expected = ferun::core::Random::getEngine();
    for (const auto& [id, vertices] : laid) {
        again.onMessage(brennix::world::TileAddedMessage(world.getTileManager().get(id), world));
        ASSERT_NE(again.find(id), nullptr);
        EXPECT_EQ(again.find(id)->getMesh()->getVertices().getData(), vertices) << id;
    }
    EXPECT_TRUE(ferun::core::Random::getEngine() == expected);

    const std::uint32_t gone = laid.begin()->first;
    const std::string meshName = decals.find(gone)->getMesh()->getName();
    decals.onMessage(brennix::world::TileRemovedMessage(world.getTileManager().get(gone), world));
    EXPECT_EQ(decals.find(gone), nullptr);
    EXPECT_EQ(scene.getVideo().getMeshManager().find(meshName), nullptr);
    EXPECT_NE(decals.find(std::next(laid.begin())->first), nullptr);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}
