#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Overlay/ActionHighlights.h"
#include "Brennix/Scene/Overlay/AttackHighlights.h"
#include "Brennix/Scene/Overlay/Borders.h"
#include "Brennix/Scene/Overlay/CliffHighlights.h"
#include "Brennix/Scene/Overlay/Grid.h"
#include "Brennix/Scene/Overlay/MovementArea.h"
#include "Brennix/Scene/Overlay/MovementLine.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/Scene/Overlay/QuestHighlights.h"
#include "Brennix/Scene/Overlay/RallyLine.h"
#include "Brennix/Scene/Overlay/SelectionCircle.h"
#include "Brennix/Scene/Overlay/TargetCircle.h"
#include "Brennix/Scene/Overlay/TileMarker.h"
#include "Brennix/Scene/Overlay/TileMarkers.h"
#include "Brennix/Scene/Overlay/TipHighlights.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Material.h"

#include "Support/GameSceneHarness.h"
#include "Support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

using brennix::test::GameSceneHarness;
using ferun::core::Vector;
namespace overlay = brennix::scene::overlay;
namespace world = brennix::world;

namespace {

std::vector<world::Tile*> getTiles(const world::World& gameWorld)
{
    std::vector<world::Tile*> tiles;
    for (world::Tile* tile : gameWorld.getTileManager().getAll()) {
        if (tile != nullptr) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

// A tile with all six neighbours.
world::Tile* getInnerTile(const world::World& gameWorld)
{
    for (world::Tile* tile : getTiles(gameWorld)) {
        const auto& neighbors = tile->getNeighbors();
        if (!tile->isOnMapEdge() && std::none_of(neighbors.begin(), neighbors.end(), [](world::Tile* n) { return n == nullptr; })) {
            return tile;
        }
    }
    return nullptr;
}

Vector getColor(const GameSceneHarness& harness, const char* name, float alpha)
{
    const ferun::core::Color& color = harness.get().getCore().getColorManager().get(name, false);
    return {color.r, color.g, color.b, alpha};
}

void expectColor(const Vector& actual, const Vector& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

// Every index names a vertex of the mesh.
void expectIndicesInRange(const overlay::OverlayMesh& mesh)
{
    const std::vector<std::uint32_t>& indices = mesh.getIndexData();
    ASSERT_FALSE(indices.empty());
    EXPECT_LT(*std::max_element(indices.begin(), indices.end()), mesh.getVertexCount());
}

// A path over the tiles with the nodes' turn numbers; the last node keeps the movement given.
struct PathFixture {
    std::vector<world::PathNode> storage;
    world::Path path;

    PathFixture(const std::vector<world::Tile*>& tiles, const std::vector<std::uint32_t>& turns, float movementLeft)
    {
        storage.resize(tiles.size());
        for (std::size_t index = 0; index < tiles.size(); ++index) {
            storage[index].tile = tiles[index];
            storage[index].turns = turns.empty() ? 0 : turns[std::min(index, turns.size() - 1)];
            storage[index].movementLeft = index + 1 == tiles.size() ? movementLeft : 1.0f;
        }
        for (world::PathNode& node : storage) {
            path.nodes.push_back(&node);
        }
    }
};

// Tiles in a row eastward from the tile.
std::vector<world::Tile*> walkEast(world::Tile* start, std::size_t count)
{
    std::vector<world::Tile*> tiles;
    for (world::Tile* tile = start; tile != nullptr && tiles.size() < count;
         tile = tile->getNeighbor(world::TileNeighbor::East)) {
        tiles.push_back(tile);
    }
    return tiles;
}

// One built scene for the suite: building the map's ground takes most of a test's time.
class OverlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        shared = std::make_unique<GameSceneHarness>();
        shared->build();
    }
    static void TearDownTestSuite() { shared.reset(); }

    // An outpost off the map's edge, of no city: the generated map's first, or one the neutral
    // player holds placed on open land when the map has none, announced as in play.
    static world::Tile& outpostTile()
    {
        world::World& gameWorld = shared->getWorld();
        for (world::Tile* tile : getTiles(gameWorld)) {
            if (tile->getOutpost() != nullptr && tile->getCity() == nullptr && !tile->isOnMapEdge()) {
                return *tile;
            }
        }
        world::Tile* open = nullptr;
        for (world::Tile* tile : getTiles(gameWorld)) {
            if (tile->getCity() == nullptr && !tile->isOnMapEdge() && tile->getLevel() > 1 && tile->getUnit() == nullptr) {
                open = tile;
                break;
            }
        }
        EXPECT_NE(open, nullptr) << "the map has open land";
        const world::FeatureType& type = gameWorld.getFeatureTypeManager().get("Outpost", false);
        world::Feature* outpost = gameWorld.getFeatureManager().add(
            std::make_unique<world::Feature>(*open, type, &gameWorld.getPlayerManager().getNeutral()));
        gameWorld.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*outpost, gameWorld));
        gameWorld.getTileManager().getListeners().send(world::TileUpdatedMessage(*open, gameWorld));
        return *open;
    }

    static std::unique_ptr<GameSceneHarness> shared;
};

std::unique_ptr<GameSceneHarness> OverlayTest::shared;

} // namespace

// A single tile's outline is six ribbons (36 vertices, 72 indices) whose ends sit, rounded to
// whole units, 4 inside the edge midpoints; two neighbours drop the shared edge on both sides;
// an empty set hides the outline and keeps the mesh; an area over the whole map, map edges
// included, builds one mesh of 32-bit indices that all stay in range.
TEST_F(OverlayTest, MovementAreaOutlinesTheSet)
{
    GameSceneHarness& harness = *shared;
    overlay::MovementArea& area = harness.get().getOverlay().getMovementArea();
    const world::World& gameWorld = harness.getWorld();
    world::Tile* tile = getInnerTile(gameWorld);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(area.isVisible());

    area.set({tile});
    const overlay::OverlayMesh& mesh = area.getOverlayMesh();
    EXPECT_TRUE(area.isVisible());
    EXPECT_EQ(mesh.getVertexCount(), 36u);
    EXPECT_EQ(mesh.getIndexCount(), 72u);
    ASSERT_EQ(mesh.getVertexSize(), 9u);
    const std::vector<float>& data = mesh.getVertexData();
    // The first ribbon starts at the edge towards neighbour 0: its two vertices straddle the
    // point 124 east of the centre, 16 apart, in the area's green at 0.75.
    const Vector& centre = tile->getPosition();
    EXPECT_FLOAT_EQ((data[0] + data[9]) / 2, std::round(centre.x + 124));
    EXPECT_FLOAT_EQ((data[1] + data[10]) / 2, std::round(centre.y));
    EXPECT_NEAR(std::hypot(data[9] - data[0], data[10] - data[1]), 16.0f, 1e-3f);
    expectColor(Vector(data[5], data[6], data[7], data[8]), getColor(harness, "Scene/Green", 0.75f));
    // The ring is closed: the last ribbon ends where the first began.
    const std::size_t last = (36 - 2) * 9;
    EXPECT_FLOAT_EQ(data[last] + data[last + 9], data[0] + data[9]);
    EXPECT_FLOAT_EQ(data[last + 1] + data[last + 10], data[1] + data[10]);

    world::Tile* east = tile->getNeighbor(world::TileNeighbor::East);
    area.set({tile, east});
    EXPECT_EQ(mesh.getVertexCount(), 10u * 6u);
    EXPECT_EQ(mesh.getIndexCount(), 10u * 12u);

    area.set({});
    EXPECT_FALSE(area.isVisible());
    EXPECT_EQ(mesh.getVertexCount(), 60u);

    const std::vector<world::Tile*> all = getTiles(gameWorld);
    std::set<const world::Tile*> everything(all.begin(), all.end());
    area.set(everything);
    EXPECT_TRUE(area.isVisible());
    std::size_t outer = 0;
    for (const world::Tile* each : all) {
        const auto& neighbors = each->getNeighbors();
        outer += static_cast<std::size_t>(std::count(neighbors.begin(), neighbors.end(), nullptr));
    }
    EXPECT_EQ(mesh.getVertexCount(), outer * 6);
    expectIndicesInRange(mesh);
}

// The movement line's turn ends follow the nodes' turn numbers (the last node of each turn, and
// the goal when it leaves no movement); the curve has ten samples a segment, each end a badge and
// a pole; a path of one node, or of a unit that cannot move, shows only the arrow; capture wins
// over attack; null hides all; a path thousands of tiles long stays in range of its 32-bit
// indices.
TEST_F(OverlayTest, MovementLineFollowsThePath)
{
    GameSceneHarness& harness = *shared;
    overlay::MovementLine& line = harness.get().getOverlay().getMovementLine();
    const world::World& gameWorld = harness.getWorld();
    world::Tile* start = getInnerTile(gameWorld);
    ASSERT_NE(start, nullptr);
    const std::vector<world::Tile*> row = walkEast(start, 5);
    ASSERT_EQ(row.size(), 5u);

    struct Case {
        std::vector<std::uint32_t> turns;
        float movementLeft;
        std::vector<std::size_t> turnEnds;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0, 0}, 2.0f, {}},
        {{0, 0, 0, 0, 0}, 0.0f, {4}},
        {{0, 0, 1, 1, 2}, 0.0f, {1, 3, 4}},
        {{0, 1, 1, 2, 2}, 1.0f, {0, 2}},
    };
    for (const Case& each : cases) {
        PathFixture fixture(row, each.turns, each.movementLeft);
        line.set(&fixture.path);
        EXPECT_TRUE(line.isVisible());
        ASSERT_EQ(line.getTurnEnds().size(), each.turnEnds.size());
        for (std::size_t index = 0; index < each.turnEnds.size(); ++index) {
            EXPECT_EQ(line.getTurnEnds()[index], row[each.turnEnds[index]]->getPosition());
        }
        EXPECT_TRUE(line.getTravelCurve().isVisible());
        EXPECT_FALSE(line.getAttackArrow().isVisible());
        EXPECT_EQ(line.getTravelCurve().getOverlayMesh().getVertexCount(), 2u * (10u * 4u + 1u));
        EXPECT_EQ(line.getTurnCounters().getOverlayMesh().getVertexCount(), 4 * each.turnEnds.size());
        EXPECT_EQ(line.getTurnCounterLines().getOverlayMesh().getIndexCount(), 6 * each.turnEnds.size());
        expectColor(line.getTravelCurve().getColor(), getColor(harness, "Scene/Green", 1.0f));
        expectColor(line.getTurnCounters().getColor(), getColor(harness, "Scene/Green", 0.75f));
    }

    world::Unit* target = nullptr;
    for (world::Unit* unit : gameWorld.getUnitManager().getAll()) {
        if (unit != nullptr && &unit->getTile() != row.back()) {
            target = unit;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    PathFixture attack({row.back()}, {}, 1.0f);
    attack.path.attackTarget = target;
    attack.path.endsWithAction = true;
    line.set(&attack.path);
    EXPECT_TRUE(line.getAttackArrow().isVisible());
    EXPECT_FALSE(line.getTravelCurve().isVisible());
    EXPECT_FALSE(line.getTurnCounters().isVisible());
    EXPECT_EQ(line.getAttackArrow().getOverlayMesh().getVertexCount(), 8u);
    expectColor(line.getAttackArrow().getColor(), getColor(harness, "Scene/Red", 1.0f));

    PathFixture capture(row, {}, 1.0f);
    capture.path.attackTarget = target;
    capture.path.captureTarget = target;
    capture.path.endsWithAction = true;
    line.set(&capture.path);
    expectColor(line.getAttackArrow().getColor(), getColor(harness, "Scene/Blue", 1.0f));
    expectColor(line.getTravelCurve().getColor(), getColor(harness, "Scene/Blue", 1.0f));

    // An immobile unit's attack path: the arrow alone, even over several tiles.
    world::Unit* immobile = nullptr;
    for (world::Unit* unit : gameWorld.getUnitManager().getAll()) {
        if (unit != nullptr && unit->isImmobile()) {
            immobile = unit;
            break;
        }
    }
    ASSERT_NE(immobile, nullptr);
    PathFixture still(row, {}, 1.0f);
    still.path.attackTarget = target;
    still.path.endsWithAction = true;
    still.path.parameters.unit = immobile;
    line.set(&still.path);
    EXPECT_TRUE(line.isVisible());
    EXPECT_TRUE(line.getAttackArrow().isVisible());
    EXPECT_FALSE(line.getTravelCurve().isVisible());
    EXPECT_FALSE(line.getTurnCounters().isVisible());
    EXPECT_FALSE(line.getTurnCounterLines().isVisible());

    line.set(nullptr);
    EXPECT_FALSE(line.isVisible());

    // Every tile of the map in id order (neighbours in a row, a jump at each row's end), forth
    // and back five times: more vertices than 16 bits could count.
    std::vector<world::Tile*> all;
    const std::vector<world::Tile*> tiles = getTiles(gameWorld);
    for (int pass = 0; pass < 5; ++pass) {
        if (pass % 2 == 0) {
            all.insert(all.end(), tiles.begin() + (pass == 0 ? 0 : 1), tiles.end());
        } else {
            all.insert(all.end(), tiles.rbegin() + 1, tiles.rend());
        }
    }
    ASSERT_GT(all.size(), 3000u);
    PathFixture longest(all, {}, 1.0f);
    for (std::size_t index = 0; index < longest.storage.size(); ++index) {
        longest.storage[index].turns = static_cast<std::uint32_t>(index / 7);
    }
    line.set(&longest.path);
    EXPECT_EQ(line.getTravelCurve().getOverlayMesh().getVertexCount(), 2u * (10u * (all.size() - 1) + 1u));
    EXPECT_GT(line.getTravelCurve().getOverlayMesh().getVertexCount(), 65536u);
    EXPECT_EQ(line.getTurnEnds().size(), (all.size() - 1) / 7);
    expectIndicesInRange(line.getTurnCounters().getOverlayMesh());
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// Borders: a tile at the map's edge counts its missing neighbours as differently owned; a
// captured outpost gets a border tile with the owner's colour and the outpost material, its
// neighbours are refreshed without reading a missing one, and losing it removes the tile.
TEST_F(OverlayTest, BordersFollowOwnership)
{
    GameSceneHarness& harness = *shared;
    brennix::world::World& gameWorld = harness.getWorld();
    overlay::Borders& borders = harness.get().getOverlay().getBorders();
    for (world::Tile* tile : getTiles(gameWorld)) {
        if (!tile->isOnMapEdge()) {
            continue;
        }
        const std::uint32_t mask = overlay::Borders::getBorderMask(*tile);
        for (std::int32_t direction = 0; direction < 6; ++direction) {
            if (tile->getNeighbor(static_cast<world::TileNeighbor>(direction)) == nullptr) {
                EXPECT_NE(mask & (1u << direction), 0u) << tile->getPositionKey();
            }
        }
    }
    world::Tile* outpost = &outpostTile();
    world::Player& player = *gameWorld.getPlayerManager().getAll().front();
    outpost->capture(player);
    outpost->onUpdated();
    gameWorld.getTileManager().getListeners().send(world::TileUpdatedMessage(*outpost, gameWorld));
    const overlay::Borders::Tile* border = borders.getTiles().find(outpost->getID());
    ASSERT_NE(border, nullptr);
    expectColor(border->getColor(), player.getColor());
    ASSERT_NE(border->getMaterial(), nullptr);
    EXPECT_EQ(border->getMaterial()->getName(), "Overlay/OutpostBorder");
    const std::uint32_t mask = overlay::Borders::getBorderMask(*outpost);
    EXPECT_EQ(border->getOverlayMesh().getIndexCount(), 6u * static_cast<std::uint32_t>(std::popcount(mask)));
    EXPECT_EQ(border->getParent(), &harness.get().getTiles().get(outpost->getID()).getLayer(1));
}

// Cliff strips exist exactly on the tiles below a neighbour two or more levels higher (one
// strip a cliff edge), hang on layer 2, and show and hide with "Video/ShowCliffHighlights"
// through applySettings, as the grid does with "Video/ShowGrid".
TEST_F(OverlayTest, CliffsAndGridFollowTheSettings)
{
    GameSceneHarness& harness = *shared;
    brennix::scene::Scene& scene = harness.get();
    overlay::Overlay& root = scene.getOverlay();
    overlay::CliffHighlights& cliffs = root.getCliffHighlights();
    std::size_t built = 0;
    for (world::Tile* tile : getTiles(harness.getWorld())) {
        const std::uint32_t mask = overlay::CliffHighlights::getCliffMask(*tile);
        const overlay::CliffHighlights::Tile* strips = cliffs.getTiles().find(tile->getID());
        ASSERT_EQ(strips != nullptr, mask != 0) << tile->getPositionKey();
        for (std::int32_t direction = 0; direction < 6; ++direction) {
            const world::Tile* neighbor = tile->getNeighbor(static_cast<world::TileNeighbor>(direction));
            const bool cliff = !tile->isOnMapEdge() && neighbor != nullptr && !neighbor->isOnMapEdge() &&
                               neighbor->getLevel() >= tile->getLevel() + 2;
            EXPECT_EQ((mask >> direction & 1u) != 0, cliff);
        }
        if (strips != nullptr) {
            ++built;
            EXPECT_EQ(strips->getOverlayMesh().getIndexCount(), 6u * static_cast<std::uint32_t>(std::popcount(mask)));
            EXPECT_EQ(strips->getParent(), &scene.getTiles().get(tile->getID()).getLayer(2));
            expectColor(strips->getColor(), Vector(1.0f, 0.5f, 0.0f, 1.0f));
        }
    }
    EXPECT_GT(built, 0u);

    ferun::core::Configuration& configuration = scene.getCore().getConfiguration();
    for (const bool show : {true, false, true}) {
        configuration.set("Video/ShowCliffHighlights", show ? "1" : "0");
        configuration.set("Video/ShowGrid", show ? "0" : "1");
        root.applySettings();
        EXPECT_EQ(cliffs.isShown(), show);
        EXPECT_EQ(root.getGrid().isVisible(), !show);
        for (const overlay::CliffHighlights::Tile* strips : cliffs.getTiles().getAll()) {
            if (strips != nullptr) {
                EXPECT_EQ(strips->isVisible(), show);
            }
        }
    }
    // A frame with every overlay queue: the grid updates its quad and the validation layer stays
    // quiet; the overlay camera sees a quarter more to the sides with the scene's near and far.
    scene.update(0.016);
    EXPECT_EQ(root.getGrid().getOverlayMesh().getVertexCount(), 4u);
    const ferun::scene::Camera& sceneCamera = scene.getSceneCamera();
    const ferun::scene::Camera& overlayCamera = root.getOverlayCamera();
    EXPECT_FLOAT_EQ(overlayCamera.getFrustum().left, sceneCamera.getFrustum().left * 1.25f);
    EXPECT_FLOAT_EQ(overlayCamera.getFrustum().top, sceneCamera.getFrustum().top * 1.25f);
    EXPECT_FLOAT_EQ(overlayCamera.getFrustum().near, sceneCamera.getFrustum().near);
    EXPECT_FLOAT_EQ(overlayCamera.getFrustum().far, sceneCamera.getFrustum().far);
    harness.drawFrame();
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The selection circle hangs on layer 3 of the unit's scene tile, drops in from 256 above its
// rest height within an eighth of a second while fading in, keeps its animation when the same
// unit is set again, goes along when the unit steps to another tile and goes with null; it is
// red under an enemy and turquoise under an ally; the target circle shows green or red and hides.
TEST_F(OverlayTest, CirclesMarkTheSelectionAndTheTarget)
{
    GameSceneHarness& harness = *shared;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& gameWorld = harness.getWorld();
    overlay::SelectionCircle& circle = scene.getOverlay().getSelectionCircle();
    world::Unit* own = nullptr;
    world::Unit* other = nullptr;
    for (world::Unit* unit : gameWorld.getUnitManager().getAll()) {
        if (unit == nullptr) {
            continue;
        }
        // The marks are what an order of the unit can do: a unit that attacks marks the enemy.
        if (&unit->getPlayer() == &gameWorld.getControlledPlayer()) {
            own = own != nullptr && (own->getActions().getAttack() != nullptr || unit->getActions().getAttack() == nullptr)
                      ? own
                      : unit;
        } else if (!unit->getPlayer().isAlly(gameWorld.getControlledPlayer())) {
            other = other != nullptr ? other : unit;
        }
    }
    ASSERT_NE(own, nullptr);
    circle.set(own);
    EXPECT_EQ(circle.getParent(), &scene.getTiles().get(own->getTile().getID()).getLayer(3));
    circle.update(0.0625);
    const Vector centre = circle.getGroup()->getCenter();
    const float ground = std::max(scene.getGround().getHeight(centre), -16.0f);
    EXPECT_NEAR(circle.getPosition().z, ground + 32 + 0.0625f * 2048, 1e-2f);
    expectColor(circle.getColor(), getColor(harness, "Scene/Green", 0.375f));
    circle.set(own);
    EXPECT_DOUBLE_EQ(circle.getElapsed(), 0.0625);
    circle.update(0.125);
    EXPECT_NEAR(circle.getPosition().z, ground + 32, 1e-2f);
    EXPECT_FLOAT_EQ(circle.getColor().w, 0.75f);
    // The unit steps to a free neighbour and back: the circle goes along from tile to tile.
    world::Tile& from = own->getTile();
    world::Tile* to = nullptr;
    for (world::Tile* neighbor : from.getNeighbors()) {
        if (neighbor != nullptr && neighbor->getUnit() == nullptr && neighbor->getCity() == nullptr) {
            to = neighbor;
            break;
        }
    }
    ASSERT_NE(to, nullptr);
    for (world::Tile* step : {to, &from}) {
        own->getTile().setUnit(nullptr);
        step->setUnit(own);
        own->setTile(step);
        circle.update(0.016);
        EXPECT_EQ(circle.getParent(), &scene.getTiles().get(step->getID()).getLayer(3));
    }
    if (other != nullptr) {
        circle.set(other);
        EXPECT_DOUBLE_EQ(circle.getElapsed(), 0.0);
        circle.update(0.5);
        expectColor(circle.getColor(), getColor(harness, "Scene/Red", 0.75f));
        // Allied through a shared team, another player's unit shows turquoise.
        world::Player& controlled = gameWorld.getControlledPlayer();
        world::Player& owner = other->getPlayer();
        const std::int32_t teams[2] = {controlled.getTeam(), owner.getTeam()};
        controlled.setTeam(5);
        owner.setTeam(5);
        EXPECT_TRUE(controlled.isAlly(owner));
        circle.update(0.016);
        expectColor(circle.getColor(), getColor(harness, "Scene/Turquoise", 0.75f));
        controlled.setTeam(teams[0]);
        owner.setTeam(teams[1]);
    }
    circle.set(nullptr);
    EXPECT_EQ(circle.getParent(), nullptr);

    // Over unexplored land the arrow stands over the raw tile position.
    overlay::TargetCircle& target = scene.getOverlay().getTargetCircle();
    world::Tile& tile = own->getTile();
    for (const bool valid : {true, false}) {
        gameWorld.getControlledPlayer().setExplored(tile, valid);
        target.set(&tile, valid);
        EXPECT_TRUE(target.isVisible());
        expectColor(target.getColor(), getColor(harness, valid ? "Scene/Green" : "Scene/Red", 0.75f));
        ASSERT_NE(target.getMaterial(), nullptr);
        EXPECT_EQ(target.getMaterial()->getName(), valid ? "Overlay/TargetCircleValid" : "Overlay/TargetCircleInvalid");
        EXPECT_EQ(target.getPosition(), tile.getPosition());
        const float base = valid ? scene.getGround().getHeight(tile.getPosition()) : tile.getPosition().z;
        EXPECT_NEAR(target.getArrow().getPosition().z, base + 96, 1e-2f);
    }
    target.set(nullptr, true);
    EXPECT_FALSE(target.isVisible());
}

// Quest markers drop in, bob, sink when their tile leaves the list and are deleted by the scene
// only once sunk; the players' markers come with the controlled player's updates after the
// world's announcements; tip quads pulse on layer 0 and are reused.
TEST_F(OverlayTest, MarkersAndTipsFollowTheirTiles)
{
    GameSceneHarness& harness = *shared;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& gameWorld = harness.getWorld();
    overlay::Overlay& root = scene.getOverlay();
    world::Tile* first = getInnerTile(gameWorld);
    ASSERT_NE(first, nullptr);
    world::Tile* second = first->getNeighbor(world::TileNeighbor::East);

    overlay::QuestHighlights& quests = root.getQuestHighlights();
    quests.set({first, second, second});
    ASSERT_EQ(quests.getMarkers().size(), 2u);
    overlay::TileMarker& marker = *quests.getMarkers().at(first);
    EXPECT_EQ(marker.getParent(), &scene.getTiles().get(first->getID()).getLayer(0));
    marker.update(0.125);
    EXPECT_EQ(marker.getState(), overlay::TileMarker::appearing);
    EXPECT_GT(marker.getPosition().z, marker.getRestPosition().z);
    marker.update(0.125);
    EXPECT_EQ(marker.getState(), overlay::TileMarker::idle);
    expectColor(marker.getColor(), Vector(1, 1, 0, 1));
    const std::size_t queued = scene.getDeletionQueueSize();
    quests.set({second});
    EXPECT_EQ(quests.getMarkers().size(), 1u);
    EXPECT_EQ(scene.getDeletionQueueSize(), queued + 1);
    EXPECT_EQ(marker.getState(), overlay::TileMarker::disappearing);
    EXPECT_FALSE(marker.isDeletable());
    marker.update(1.0);
    EXPECT_TRUE(marker.isDeletable());
    EXPECT_NEAR(marker.getColor().w, 0.0f, 1e-6f);
    scene.update(0);
    EXPECT_EQ(scene.getDeletionQueueSize(), queued);

    overlay::TileMarkers& marks = root.getTileMarkers();
    EXPECT_TRUE(marks.isEnabled());
    world::Player& controlled = gameWorld.getControlledPlayer();
    controlled.toggleMarkedTile(*first);
    gameWorld.getPlayerManager().getListeners().send(world::PlayerUpdatedMessage(controlled, gameWorld));
    ASSERT_EQ(marks.getMarkers().size(), 1u);
    expectColor(marks.getMarkers().at(first)->getColor(), controlled.getColor());
    controlled.toggleMarkedTile(*first);
    gameWorld.getPlayerManager().getListeners().send(world::PlayerUpdatedMessage(controlled, gameWorld));
    EXPECT_TRUE(marks.getMarkers().empty());

    overlay::TipHighlights& tips = root.getTipHighlights();
    tips.set({first, second});
    ASSERT_EQ(tips.getModels().size(), 2u);
    EXPECT_EQ(tips.getModels()[1]->getParent(), &scene.getTiles().get(second->getID()).getLayer(0));
    tips.update(0.5);
    EXPECT_NEAR(tips.getModels()[0]->getColor().w, 0.75f * (std::sin(0.25f * 2 * 3.14159265f) * 0.5f + 0.5f), 1e-4f);
    tips.set({second});
    EXPECT_EQ(tips.getModels().size(), 1u);
    EXPECT_EQ(tips.getTime(), 0.0f);
}

// On screen: the selected unit's circle, the outline of the tiles around it and the path to a
// tile three steps east, against a small golden picture of the frame.
TEST_F(OverlayTest, FrameShowsSelectionAreaAndPath)
{
    GameSceneHarness& harness = *shared;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& gameWorld = harness.getWorld();
    overlay::Overlay& root = scene.getOverlay();
    root.getTipHighlights().set({});
    root.getQuestHighlights().set({});
    root.getTargetCircle().set(nullptr, false);
    world::Unit* unit = nullptr;
    for (world::Unit* each : gameWorld.getUnitManager().getAll()) {
        if (each != nullptr && &each->getPlayer() == &gameWorld.getControlledPlayer() && !each->getTile().isOnMapEdge()) {
            unit = each;
            break;
        }
    }
    ASSERT_NE(unit, nullptr);
    world::Tile& tile = unit->getTile();
    // The player sees the land around: the circle's layer shows only on tiles seen now.
    for (world::Tile* each : getTiles(gameWorld)) {
        if (each->getDistance(tile) <= 6) {
            gameWorld.getControlledPlayer().setExplored(*each);
            gameWorld.getControlledPlayer().setVisible(*each);
        }
    }
    scene.getCameraManager().moveTo(tile.getPosition(), 0);
    scene.update(0.016);
    // The fog of war has caught up with what the player sees.
    scene.getPostEffects().getFogOfWar().update(1.0);
    root.getSelectionCircle().set(unit);
    std::set<const world::Tile*> area{&tile};
    for (world::Tile* neighbor : tile.getNeighbors()) {
        if (neighbor != nullptr) {
            area.insert(neighbor);
        }
    }
    root.getMovementArea().set(area);
    const std::vector<world::Tile*> row = walkEast(&tile, 4);
    ASSERT_EQ(row.size(), 4u);
    PathFixture path(row, {0}, 0.0f);
    root.getMovementLine().set(&path.path);
    scene.update(0.25);
    const Vector lookAt = scene.getCameraManager().getLookAt();
    for (brennix::scene::Tile* sceneTile : scene.getTiles().getAll()) {
        const Vector& position = sceneTile->getWorldTile().getPosition();
        sceneTile->setVisible(std::abs(position.x - lookAt.x) < 1200 && std::abs(position.y - lookAt.y) < 900);
    }
    // The members stand where the update threads' draws put them: the units themselves are not
    // in the picture compared.
    for (brennix::scene::unit::UnitGroup* group : scene.getUnitGroupManager().getAll()) {
        if (group != nullptr) {
            group->setVisible(false);
        }
    }
    harness.hideWeather();
    const std::vector<std::uint8_t>& pixels = harness.drawFrame();
    ASSERT_EQ(pixels.size(), 320u * 240u * 4u);
    // BRENNIX_SCENE_PICTURE=<file.png> keeps the frame and the overlay layer for a look.
    if (const char* picture = std::getenv("BRENNIX_SCENE_PICTURE")) {
        ferun::video::PNG::write(picture, pixels, Vector(320, 240, 0, 1), 32);
        ferun::video::Texture& layer = harness.getVideo().getVideo().getTextureManager().get("Overlay", false);
        layer.setPixelsFromImage();
        ferun::video::PNG::write(std::string(picture) + ".layer.png", layer.getPixels(), Vector(320, 240, 0, 1), 32);
    }
    brennix::test::expectGoldenPicture(brennix::test::shrinkPicture(pixels, 320, 240), Vector(80, 60, 0, 1),
                                       std::filesystem::path(BRENNIX_SCENE_TEST_DATA) / "OverlayFrame.png");
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The rally line hides for a city gathering on its own tile and otherwise runs 48 above the
// ground from the city to its rally tile through a point 64 before it, fading out there; the
// attack highlights mark only a hovered enemy, in red, 32 above the ground, and hide on nulls.
TEST_F(OverlayTest, RallyLineAndAttackHighlights)
{
    GameSceneHarness& harness = *shared;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& gameWorld = harness.getWorld();
    overlay::Overlay& root = scene.getOverlay();
    world::Tile* tile = getInnerTile(gameWorld);
    ASSERT_NE(tile, nullptr);
    world::Tile* rally = tile->getNeighbor(world::TileNeighbor::East);

    overlay::RallyLine& line = root.getRallyLine();
    world::City city(gameWorld.getControlledPlayer(), *tile);
    line.set(&city);
    EXPECT_FALSE(line.isVisible());
    city.setRallyPoint(rally);
    line.set(&city);
    ASSERT_TRUE(line.isVisible());
    const overlay::OverlayMesh& mesh = line.getOverlayMesh();
    ASSERT_EQ(mesh.getVertexCount(), 6u);
    const std::vector<float>& data = mesh.getVertexData();
    const auto middle = [&data](std::size_t point, std::size_t coordinate) {
        return (data[point * 12 + coordinate] + data[point * 12 + 6 + coordinate]) / 2;
    };
    const Vector b = scene.getGround().getPosition(rally->getPosition());
    const Vector a = scene.getGround().getPosition(tile->getPosition());
    Vector d = a - b;
    d.normalize();
    EXPECT_NEAR(middle(1, 0), b.x + 64 * d.x, 1e-2f);
    EXPECT_NEAR(middle(1, 2), b.z + 48 + 64 * d.z, 1e-2f);
    EXPECT_NEAR(middle(2, 0), b.x, 1e-2f);
    EXPECT_FLOAT_EQ(data[5], 0.75f);
    EXPECT_FLOAT_EQ(data[2 * 12 + 5], 0.0f);
    line.set(nullptr);
    EXPECT_FALSE(line.isVisible());

    overlay::AttackHighlights& highlights = root.getAttackHighlights();
    world::Unit* own = nullptr;
    world::Unit* enemy = nullptr;
    for (world::Unit* unit : gameWorld.getUnitManager().getAll()) {
        if (unit == nullptr) {
            continue;
        }
        // The marks are what an order of the unit can do: a unit that attacks marks the enemy.
        if (&unit->getPlayer() == &gameWorld.getControlledPlayer()) {
            own = own != nullptr && (own->getActions().getAttack() != nullptr || unit->getActions().getAttack() == nullptr)
                      ? own
                      : unit;
        } else if (unit->getPlayer().isEnemy(gameWorld.getControlledPlayer())) {
            enemy = enemy != nullptr ? enemy : unit;
        }
    }
    ASSERT_NE(own, nullptr);
    highlights.set(own, nullptr);
    EXPECT_FALSE(highlights.isVisible());
    highlights.set(nullptr, &own->getTile());
    EXPECT_FALSE(highlights.isVisible());
    if (enemy == nullptr) {
        return;
    }
    world::Tile& enemyTile = enemy->getTile();
    gameWorld.getControlledPlayer().setExplored(enemyTile);
    gameWorld.getControlledPlayer().setVisible(enemyTile);
    if (enemyTile.getCapturableUnit(own->getPlayer(), true) != nullptr ||
        enemyTile.getAttackableUnit(own->getPlayer(), true) == nullptr) {
        return;
    }
    highlights.set(own, &enemyTile);
    ASSERT_TRUE(highlights.isVisible());
    const overlay::OverlayMesh& quads = highlights.getOverlayMesh();
    ASSERT_EQ(quads.getIndexCount(), 6u);
    const std::vector<float>& corners = quads.getVertexData();
    EXPECT_FLOAT_EQ(corners[0], enemyTile.getPosition().x - 160);
    EXPECT_FLOAT_EQ(corners[1], enemyTile.getPosition().y - 138.75f);
    EXPECT_NEAR(corners[2], std::max(scene.getGround().getHeight(enemyTile.getPosition()), -16.0f) + 32, 1e-3f);
    expectColor(Vector(corners[5], corners[6], corners[7], corners[8]), getColor(harness, "Scene/Red", 0.75f));
}

// The tiles an action may be aimed at, each a quad 32 above the ground in the order of the
// action's target tiles: red under an enemy, green elsewhere; tiles out of the player's sight
// or that the action does not accept are left out; nothing left hides it, and null hides it
// and keeps the mesh. The two units it puts on the map stay there.
TEST_F(OverlayTest, ActionHighlightsMarkTheTilesTheActionMayBeAimedAt)
{
    GameSceneHarness& harness = *shared;
    brennix::world::World& gameWorld = harness.getWorld();
    overlay::Overlay& root = harness.get().getOverlay();
    world::Player& player = gameWorld.getControlledPlayer();
    world::Player* enemyPlayer = nullptr;
    for (world::Player* other : gameWorld.getPlayerManager().getAll()) {
        if (other != &player && !other->isNeutral() && player.isEnemy(*other)) {
            enemyPlayer = other;
            break;
        }
    }
    ASSERT_NE(enemyPlayer, nullptr);
    const auto isFree = [](const world::Tile* tile) {
        return tile != nullptr && tile->getUnit() == nullptr && tile->getCity() == nullptr;
    };
    world::Tile* tile = nullptr;
    for (world::Tile* candidate : getTiles(gameWorld)) {
        const auto& neighbors = candidate->getNeighbors();
        if (!candidate->isOnMapEdge() && isFree(candidate) && std::all_of(neighbors.begin(), neighbors.end(), isFree)) {
            tile = candidate;
            break;
        }
    }
    ASSERT_NE(tile, nullptr);
    world::Tile* east = tile->getNeighbor(world::TileNeighbor::East);
    const auto spawn = [&](world::Player& owner, world::Tile& at) -> world::Unit& {
        world::Unit& unit = *gameWorld.getUnitManager().add(
            std::make_unique<world::Unit>(gameWorld.getUnitTypeManager().get("Alpha/Trooper"), owner, at, nullptr));
        gameWorld.getUnitManager().getListeners().send(world::UnitAddedMessage(unit, gameWorld));
        return unit;
    };
    world::Unit& own = spawn(player, *tile);
    spawn(*enemyPlayer, *east);
    for (world::Tile* near : tile->getTilesInRange(3, 0)) {
        player.setExplored(*near);
        player.setVisible(*near);
    }
    const Vector red = getColor(harness, "Scene/Red", 0.75f);
    const Vector green = getColor(harness, "Scene/Green", 0.75f);
    overlay::ActionHighlights& highlights = root.getActionHighlights();
    const overlay::OverlayMesh& mesh = highlights.getOverlayMesh();
    // Vertex k of quad q: position (3), texture coordinate (2), colour (4).
    const auto expectQuad = [&](std::size_t quad, const world::Tile& at, const Vector& color) {
        const std::vector<float>& data = mesh.getVertexData();
        ASSERT_GE(data.size(), (quad + 1) * 36);
        const Vector& p = at.getPosition();
        const float z = root.getGroundLevel(p) + 32;
        const float corners[4][4] = {{-160, -138.75f, 0, 0}, {160, -138.75f, 1, 0}, {160, 138.75f, 1, 1}, {-160, 138.75f, 0, 1}};
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const float* vertex = &data[(quad * 4 + corner) * 9];
            EXPECT_FLOAT_EQ(vertex[0], p.x + corners[corner][0]) << at.getPositionKey();
            EXPECT_FLOAT_EQ(vertex[1], p.y + corners[corner][1]) << at.getPositionKey();
            EXPECT_FLOAT_EQ(vertex[2], z);
            EXPECT_EQ(vertex[3], corners[corner][2]);
            EXPECT_EQ(vertex[4], corners[corner][3]);
            expectColor(Vector(vertex[5], vertex[6], vertex[7], vertex[8]), color);
        }
    };

    // The attack: the one tile it accepts is the enemy's, in red.
    world::action::Action* attack = own.getActions().getAttack();
    ASSERT_NE(attack, nullptr);
    ASSERT_TRUE(attack->isValidTarget(east));
    highlights.set(attack);
    ASSERT_TRUE(highlights.isVisible());
    ASSERT_EQ(mesh.getVertexCount(), 4u);
    EXPECT_EQ(mesh.getIndexCount(), 6u);
    expectQuad(0, *east, red);
    expectIndicesInRange(mesh);

    // Every aimed action of the unit: one quad per accepted tile in sight, in the target tiles'
    // order, red only under the enemy.
    std::size_t aimed = 0;
    for (world::action::Action* action : own.getActions().getActions()) {
        std::vector<std::pair<const world::Tile*, Vector>> expected;
        for (const world::Tile* target : action->getTargetTiles()) {
            if (player.isVisible(*target) && action->isValidTarget(target)) {
                const world::Unit* standing = target->getUnit();
                expected.emplace_back(target, standing != nullptr && player.isEnemy(standing->getPlayer()) ? red : green);
            }
        }
        highlights.set(action);
        EXPECT_EQ(highlights.isVisible(), !expected.empty()) << action->getData().getName();
        ASSERT_EQ(mesh.getVertexCount(), 4 * expected.size()) << action->getData().getName();
        for (std::size_t quad = 0; quad < expected.size(); ++quad) {
            expectQuad(quad, *expected[quad].first, expected[quad].second);
        }
        aimed += expected.empty() ? 0 : 1;
    }
    EXPECT_GE(aimed, 2u);

    // The enemy out of sight leaves the attack nothing to aim at.
    player.setVisible(*east, false);
    highlights.set(attack);
    EXPECT_FALSE(highlights.isVisible());
    EXPECT_EQ(mesh.getIndexCount(), 0u);
    player.setVisible(*east);
    highlights.set(attack);
    EXPECT_TRUE(highlights.isVisible());
    highlights.set(nullptr);
    EXPECT_FALSE(highlights.isVisible());
    EXPECT_EQ(mesh.getIndexCount(), 6u);
}

// Borders between cities: two cities of one player side by side are parted by a border on both
// tiles, one city over both draws none between them, and a tile that loses its owner loses its
// border tile while its neighbour's band towards it comes back. An outpost's land takes the
// outpost material until a city takes the tile.
TEST_F(OverlayTest, BordersPartCitiesAndGoWithTheOwner)
{
    GameSceneHarness& harness = *shared;
    world::World& gameWorld = harness.getWorld();
    overlay::Borders& borders = harness.get().getOverlay().getBorders();
    world::Player& player = gameWorld.getControlledPlayer();
    const auto unowned = [](const world::Tile* tile) {
        return tile != nullptr && !tile->isOnMapEdge() && tile->getCity() == nullptr && tile->getOutpost() == nullptr;
    };
    world::Tile* a = nullptr;
    for (world::Tile* candidate : getTiles(gameWorld)) {
        const std::vector<world::Tile*> near = candidate->getTilesInRangeWithSelf(3, -1);
        if (unowned(candidate) && std::all_of(near.begin(), near.end(), unowned)) {
            a = candidate;
            break;
        }
    }
    ASSERT_NE(a, nullptr);
    world::Tile* b = a->getNeighbor(world::TileNeighbor::East);
    const auto update = [&gameWorld](world::Tile& tile) {
        gameWorld.getTileManager().getListeners().send(world::TileUpdatedMessage(tile, gameWorld));
    };
    const auto bands = [&borders](const world::Tile& tile) -> int {
        const overlay::Borders::Tile* border = borders.getTiles().find(tile.getID());
        return border == nullptr ? -1 : static_cast<int>(border->getOverlayMesh().getIndexCount() / 6);
    };
    world::City first(player, *a);
    world::City second(player, *b);
    std::unique_ptr<world::City> taking;
    // The tiles never keep a city of this scope.
    struct Release {
        std::vector<world::Tile*> tiles;
        ~Release()
        {
            for (world::Tile* tile : tiles) {
                tile->setCity(nullptr);
            }
        }
    } release{{a, b}};

    a->setCity(&first);
    b->setCity(&second);
    update(*a);
    update(*b);
    EXPECT_EQ(bands(*a), 6);
    EXPECT_EQ(bands(*b), 6);
    const overlay::Borders::Tile* border = borders.getTiles().find(a->getID());
    ASSERT_NE(border, nullptr);
    ASSERT_NE(border->getMaterial(), nullptr);
    EXPECT_EQ(border->getMaterial()->getName(), "Overlay/Border");
    expectColor(border->getColor(), player.getColor());

    // One city over both: no band on the shared edge (east of a, west of b).
    b->setCity(nullptr);
    b->setCity(&first);
    update(*b);
    EXPECT_EQ(overlay::Borders::getBorderMask(*a), 0x3Eu);
    EXPECT_EQ(overlay::Borders::getBorderMask(*b), 0x37u);
    EXPECT_EQ(bands(*a), 5);
    EXPECT_EQ(bands(*b), 5);

    // b lost: its border tile goes, a's band towards it comes back with the same update.
    b->setCity(nullptr);
    update(*b);
    EXPECT_EQ(bands(*b), -1);
    EXPECT_EQ(bands(*a), 6);
    a->setCity(nullptr);
    update(*a);
    EXPECT_EQ(bands(*a), -1);

    // An outpost held by the player, then taken into a city, then given up.
    world::Tile* outpost = &outpostTile();
    world::Player* holder = outpost->getPlayer();
    outpost->getOutpost()->setPlayer(&player);
    update(*outpost);
    border = borders.getTiles().find(outpost->getID());
    ASSERT_NE(border, nullptr);
    ASSERT_NE(border->getMaterial(), nullptr);
    EXPECT_EQ(border->getMaterial()->getName(), "Overlay/OutpostBorder");
    taking = std::make_unique<world::City>(player, *outpost);
    release.tiles.push_back(outpost);
    outpost->setCity(taking.get());
    update(*outpost);
    border = borders.getTiles().find(outpost->getID());
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getMaterial()->getName(), "Overlay/Border");
    EXPECT_EQ(bands(*outpost), 6);
    outpost->setCity(nullptr);
    outpost->getOutpost()->setPlayer(nullptr);
    update(*outpost);
    EXPECT_EQ(bands(*outpost), -1);
    outpost->getOutpost()->setPlayer(holder);
    update(*outpost);
}

// The players' marks: a tile marked by two allied players keeps one marker in the colour of the
// later of them in the player manager's order; an enemy's updates change nothing, and once
// allied its next update brings its marks in; a mark no ally holds any more sinks away.
TEST_F(OverlayTest, TileMarkersShowTheMarksOfAlliedPlayers)
{
    GameSceneHarness& harness = *shared;
    world::World& gameWorld = harness.getWorld();
    overlay::TileMarkers& marks = harness.get().getOverlay().getTileMarkers();
    ASSERT_TRUE(marks.isEnabled());
    world::Player& controlled = gameWorld.getControlledPlayer();
    const std::vector<world::Player*> players = gameWorld.getPlayerManager().getAll();
    ASSERT_EQ(players.front(), &controlled);
    world::Player* other = nullptr;
    for (world::Player* each : players) {
        if (each != &controlled && !each->isNeutral()) {
            other = each;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->isEnemy(controlled));
    world::Tile* both = getInnerTile(gameWorld);
    ASSERT_NE(both, nullptr);
    world::Tile* own = both->getNeighbor(world::TileNeighbor::NorthEast);
    const auto send = [&gameWorld](world::Player& player) {
        gameWorld.getPlayerManager().getListeners().send(world::PlayerUpdatedMessage(player, gameWorld));
    };
    const auto colorOf = [&marks](const world::Tile* tile) {
        const auto found = marks.getMarkers().find(tile);
        return found == marks.getMarkers().end() ? Vector(0, 0, 0, 0) : found->second->getColor();
    };
    // Colours of their own, whatever the generator gave them.
    const Vector colors[2] = {controlled.getColor(), other->getColor()};
    controlled.setColor(Vector(0.1f, 0.2f, 0.9f, 1));
    other->setColor(Vector(0.9f, 0.6f, 0.1f, 1));
    const std::size_t before = marks.getMarkers().size();
    other->toggleMarkedTile(*both);
    other->toggleMarkedTile(*own);
    controlled.toggleMarkedTile(*both);

    send(*other);
    EXPECT_EQ(marks.getMarkers().size(), before);

    const std::int32_t teams[2] = {controlled.getTeam(), other->getTeam()};
    controlled.setTeam(7);
    other->setTeam(7);
    ASSERT_TRUE(other->isAlly(controlled));
    send(controlled);
    ASSERT_EQ(marks.getMarkers().size(), before + 1);
    expectColor(colorOf(both), controlled.getColor());
    send(*other);
    ASSERT_EQ(marks.getMarkers().size(), before + 2);
    expectColor(colorOf(both), other->getColor());
    expectColor(colorOf(own), other->getColor());

    // The other lets go of the tile both marked: the controlled player's mark stays, in its colour.
    other->toggleMarkedTile(*both);
    send(*other);
    expectColor(colorOf(both), controlled.getColor());

    // Enemies again: the other's update is ignored, the controlled player's drops its mark.
    other->setTeam(teams[1]);
    controlled.setTeam(teams[0]);
    const std::size_t queued = harness.get().getDeletionQueueSize();
    send(*other);
    EXPECT_EQ(marks.getMarkers().size(), before + 2);
    send(controlled);
    EXPECT_EQ(marks.getMarkers().size(), before + 1);
    EXPECT_EQ(marks.getMarkers().count(own), 0u);
    EXPECT_EQ(harness.get().getDeletionQueueSize(), queued + 1);

    other->toggleMarkedTile(*own);
    controlled.toggleMarkedTile(*both);
    send(controlled);
    EXPECT_EQ(marks.getMarkers().size(), before);
    controlled.setColor(colors[0]);
    other->setColor(colors[1]);
}

// The attack highlights from a tile: a capturable beast there is blue for a unit that can
// capture and leaves a flyer, which cannot, nothing at all, not even red; from the unit's own
// tile its reach marks the beast beside it blue and an enemy beside it red.
TEST_F(OverlayTest, AttackHighlightsShowWhatTheUnitCouldCaptureOrAttack)
{
    GameSceneHarness& harness = *shared;
    world::World& gameWorld = harness.getWorld();
    overlay::AttackHighlights& highlights = harness.get().getOverlay().getAttackHighlights();
    world::Player& player = gameWorld.getControlledPlayer();
    world::Player* enemyPlayer = nullptr;
    world::Player* neutral = nullptr;
    for (world::Player* other : gameWorld.getPlayerManager().getAll()) {
        if (other->isNeutral()) {
            neutral = neutral != nullptr ? neutral : other;
        } else if (other != &player && player.isEnemy(*other)) {
            enemyPlayer = enemyPlayer != nullptr ? enemyPlayer : other;
        }
    }
    ASSERT_NE(enemyPlayer, nullptr);
    ASSERT_NE(neutral, nullptr);
    const auto isFree = [](const world::Tile* tile) {
        return tile != nullptr && !tile->isOnMapEdge() && tile->getUnit() == nullptr && tile->getCity() == nullptr;
    };
    world::Tile* tile = nullptr;
    for (world::Tile* candidate : getTiles(gameWorld)) {
        const std::vector<world::Tile*> near = candidate->getTilesInRangeWithSelf(4, -1);
        if (std::all_of(near.begin(), near.end(), isFree)) {
            tile = candidate;
            break;
        }
    }
    ASSERT_NE(tile, nullptr);
    world::Tile& east = *tile->getNeighbor(world::TileNeighbor::East);
    world::Tile& west = *tile->getNeighbor(world::TileNeighbor::West);
    world::Tile& north = *tile->getNeighbor(world::TileNeighbor::NorthWest);
    const auto spawn = [&gameWorld](const char* type, world::Player& owner, world::Tile& at) -> world::Unit& {
        world::Unit& unit = *gameWorld.getUnitManager().add(
            std::make_unique<world::Unit>(gameWorld.getUnitTypeManager().get(type), owner, at, nullptr));
        gameWorld.getUnitManager().getListeners().send(world::UnitAddedMessage(unit, gameWorld));
        return unit;
    };
    world::Unit& own = spawn("Alpha/Trooper", player, *tile);
    world::Unit& flyer = spawn("Alpha/Flyer", player, north);
    world::Unit& beast = spawn("Neutral/Beast", *neutral, east);
    world::Unit& enemy = spawn("Alpha/Trooper", *enemyPlayer, west);
    beast.setCapturable(true);
    for (world::Tile* near : tile->getTilesInRangeWithSelf(2, -1)) {
        player.setExplored(*near);
        player.setVisible(*near);
    }
    ASSERT_NE(east.getCapturableUnit(player, true), nullptr);
    ASSERT_TRUE(own.canCapture());
    ASSERT_FALSE(flyer.canCapture());
    const Vector blue = getColor(harness, "Scene/Blue", 0.75f);
    const Vector red = getColor(harness, "Scene/Red", 0.75f);
    const overlay::OverlayMesh& mesh = highlights.getOverlayMesh();
    // The colour of the quad over the tile, or nothing.
    const auto colorAt = [&mesh](const world::Tile& at) -> std::optional<Vector> {
        const std::vector<float>& data = mesh.getVertexData();
        for (std::size_t quad = 0; quad * 36 < data.size(); ++quad) {
            const float* first = &data[quad * 36];
            if (std::abs(first[0] + 160 - at.getPosition().x) < 1e-2f && std::abs(first[1] + 138.75f - at.getPosition().y) < 1e-2f) {
                return Vector(first[5], first[6], first[7], first[8]);
            }
        }
        return std::nullopt;
    };

    highlights.set(&own, &east);
    ASSERT_TRUE(highlights.isVisible());
    ASSERT_EQ(mesh.getVertexCount(), 4u);
    ASSERT_TRUE(colorAt(east).has_value());
    expectColor(*colorAt(east), blue);

    highlights.set(&flyer, &east);
    EXPECT_FALSE(highlights.isVisible());
    EXPECT_EQ(mesh.getVertexCount(), 0u);

    ASSERT_TRUE(own.canCaptureUnit(*tile, &beast, east));
    ASSERT_TRUE(own.canAttack(*tile, &enemy, west, false, true));
    highlights.set(&own, tile);
    ASSERT_TRUE(highlights.isVisible());
    EXPECT_EQ(mesh.getVertexCount(), 8u);
    ASSERT_TRUE(colorAt(east).has_value());
    expectColor(*colorAt(east), blue);
    ASSERT_TRUE(colorAt(west).has_value());
    expectColor(*colorAt(west), red);
    expectIndicesInRange(mesh);

    // A bastion's rifles reach the enemy beside it, but it has no attack to order: nothing is
    // marked, neither from where it stands nor over the enemy.
    world::Tile& southWest = *tile->getNeighbor(world::TileNeighbor::SouthWest);
    world::Unit& bastion = spawn("Alpha/Bastion", player, southWest);
    ASSERT_EQ(bastion.getActions().getAttack(), nullptr);
    ASSERT_TRUE(bastion.canAttack(southWest, &enemy, west, false, true));
    highlights.set(&bastion, &southWest);
    EXPECT_FALSE(highlights.isVisible());
    highlights.set(&bastion, &west);
    EXPECT_FALSE(highlights.isVisible());
}
