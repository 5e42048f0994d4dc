#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Water.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/Source.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Frustum.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Vertices.h"

#include "Support/GameSceneHarness.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <tuple>
#include <vector>

using brennix::scene::CameraManager;
using brennix::test::GameSceneHarness;
using ferun::core::Vector;

namespace {

float distance(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

} // namespace

// The camera stands 2500 x zoom behind the look-at point, (30 + 30 x zoom) degrees up; moves
// are clamped to two columns and two rows inside the map and cover dt / duration of the way.
TEST(ViewTest, CameraPlacementAndMoves)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    CameraManager& manager = scene.getCameraManager();
    const Vector extent = harness.getWorld().getMapExtent();

    manager.moveTo(Vector(-100, 1e6f, 50, 1), 0);
    manager.update(0.016);
    EXPECT_EQ(manager.getLookAt().x, 512.0f);
    EXPECT_EQ(manager.getLookAt().y, extent.y - 444.0f);
    EXPECT_EQ(manager.getLookAt().z, 0.0f);

    const Vector target(2000, 1500, 0, 1);
    for (const auto& [zoom, range, degrees] : {std::tuple{0.2, 500.0f, 36.0f}, std::tuple{0.6, 1500.0f, 48.0f},
                                               std::tuple{1.0, 2500.0f, 60.0f}}) {
        // The zoom stops within 0.001 of its target; the distance and angle follow the zoom reached.
        manager.setTargetZoom(zoom);
        manager.moveTo(target, 0);
        for (int frame = 0; frame < 200; ++frame) {
            manager.update(0.05);
            if (!manager.isZooming()) {
                break;
            }
        }
        ASSERT_NEAR(manager.getZoom(), zoom, 0.001);
        const auto reached = static_cast<float>(manager.getZoom() / zoom);
        const ferun::core::Matrix& world = scene.getSceneCamera().getWorldTransformation();
        const Vector eye(world[12], world[13], world[14], 1);
        EXPECT_NEAR(distance(eye, target), range * reached, 0.05f) << zoom;
        EXPECT_NEAR(std::asin((eye.z - target.z) / (range * reached)) * 180 / 3.1415927f,
                    30 + (degrees - 30) * reached, 0.01f) << zoom;
        EXPECT_NEAR(eye.x, target.x, 1e-3f);
        EXPECT_LT(eye.y, target.y);
        // Looking at the target: it projects to the middle of the display.
        const Vector projected = scene.getSceneCamera().project(target);
        EXPECT_NEAR(projected.x, 160, 0.5f);
        EXPECT_NEAR(projected.y, 120, 0.5f);
    }

    manager.moveTo(Vector(3000, 1500, 0, 1), 0.125);
    manager.update(0.0625);
    EXPECT_NEAR(manager.getLookAt().x, 2500, 0.01f);
    manager.update(1);
    EXPECT_EQ(manager.getLookAt().x, 3000);
}

// The start tile is where the build leaves the camera; a player without one fails.
TEST(ViewTest, FocusStartTile)
{
    GameSceneHarness harness;
    brennix::world::Player& player = harness.getWorld().getControlledPlayer();
    brennix::world::Tile* start = player.getStartTile();
    ASSERT_NE(start, nullptr);
    CameraManager& manager = harness.get().getCameraManager();
    manager.focusStartTile();
    manager.update(0.01);
    EXPECT_EQ(manager.getLookAt().x, manager.clamp(start->getPosition()).x);
    EXPECT_EQ(manager.getLookAt().y, manager.clamp(start->getPosition()).y);
    player.setStartTile(nullptr);
    try {
        manager.focusStartTile();
        FAIL();
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("\"startTile\""), std::string::npos) << exception.what();
    }
    player.setStartTile(start);
}

// Layers past the last go to layer 0; the animation speed applies only when asked. The nearest
// member of a tile's unit group is found among those alive and shown.
TEST(ViewTest, TileLayersAndClosestUnit)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    brennix::scene::Tile& tile = scene.getTiles().get(harness.getWorld().getTileManager().getEntities().front()->getID());
    harness.getWorld().getWorldParameters().animationSpeed = 2.0f;
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> layers = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}};
    std::vector<std::unique_ptr<ferun::scene::Component>> components;
    for (const auto& [asked, layer] : layers) {
        components.push_back(std::make_unique<ferun::scene::Component>(&scene));
        tile.addComponent(*components.back(), asked, asked == 3);
        EXPECT_EQ(components.back()->getParent(), &tile.getLayer(layer)) << asked;
        EXPECT_EQ(components.back()->getOwnTimeScale(), asked == 3 ? 2.0 : 1.0) << asked;
    }

    // The nearest member of a tile's unit group among those alive and shown; none on a tile
    // without a unit.
    brennix::scene::Tile* withUnit = nullptr;
    brennix::scene::Tile* withoutUnit = nullptr;
    for (brennix::scene::Tile* candidate : scene.getTiles().getAll()) {
        brennix::world::Unit* unit = candidate->getWorldTile().getUnit();
        if (unit == nullptr) {
            withoutUnit = withoutUnit != nullptr ? withoutUnit : candidate;
        } else if (withUnit == nullptr && scene.getUnitGroupManager().get(unit->getID()).getMembers().size() >= 2) {
            withUnit = candidate;
        }
    }
    ASSERT_NE(withoutUnit, nullptr);
    EXPECT_EQ(withoutUnit->getClosestUnit(withoutUnit->getWorldTile().getPosition()), nullptr);
    ASSERT_NE(withUnit, nullptr);
    const auto& members = scene.getUnitGroupManager().get(withUnit->getWorldTile().getUnit()->getID()).getMembers();
    for (const auto& member : members) {
        member->setVisible(true);
        member->setAlive(true);
    }
    const Vector near = members[1]->getPosition();
    EXPECT_EQ(withUnit->getClosestUnit(near), members[1].get());
    // Hidden or dead members do not count; with none left there is none.
    members[1]->setVisible(false);
    EXPECT_NE(withUnit->getClosestUnit(near), members[1].get());
    EXPECT_NE(withUnit->getClosestUnit(near), nullptr);
    for (const auto& member : members) {
        member->setAlive(false);
    }
    EXPECT_EQ(withUnit->getClosestUnit(near), nullptr);
}

// The cursor's ray meets the terrain where the terrain's height is; the ground area lists the
// screen's corners in order and moves them out by the margin.
TEST(ViewTest, ScreenProjectionAndCulling)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    CameraManager& manager = scene.getCameraManager();
    manager.moveTo(Vector(2048, 1776, 0, 1), 0);
    manager.update(0.01);
    brennix::scene::ScreenProjection& projection = scene.getScreenProjection();
    const brennix::scene::Ground& ground = scene.getGround();
    for (const Vector& cursor : {Vector(160, 120, 0, 1), Vector(10, 20, 0, 1), Vector(300, 230, 0, 1)}) {
        projection.update(cursor);
        const Vector plane = projection.getPointAtHeight(-10);
        EXPECT_NEAR(plane.z, -10, 1e-2f);
        const Vector hit = projection.getGroundPoint(0);
        EXPECT_NEAR(hit.z, ground.getHeight(hit), 0.5f);
        // On the screen where the cursor is.
        const Vector back = scene.getSceneCamera().project(hit);
        EXPECT_NEAR(back.x, cursor.x, 0.5f);
        EXPECT_NEAR(back.y, cursor.y, 0.5f);
    }
    // A cursor that is not a number meets no ground: the plane's answer comes back as it is.
    projection.update(Vector(std::nanf(""), std::nanf(""), 0, 1));
    EXPECT_TRUE(std::isnan(projection.getGroundPoint(0).x));
    projection.update(Vector(160, 120, 0, 1));
    const std::vector<Vector> area = projection.getGroundArea(0, 0);
    ASSERT_EQ(area.size(), 4u);
    const Vector screen[4] = {{0, 0, 0, 1}, {320, 0, 0, 1}, {320, 240, 0, 1}, {0, 240, 0, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        const Vector back = scene.getSceneCamera().project(area[corner]);
        EXPECT_NEAR(back.x, screen[corner].x, 0.5f) << corner;
        EXPECT_NEAR(back.y, screen[corner].y, 0.5f) << corner;
        EXPECT_NEAR(area[corner].z, 0, 1e-2f);
    }
    const std::vector<Vector> wider = projection.getGroundArea(0, 100);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(distance(wider[corner], area[corner]), 100, 0.05f) << corner;
    }

    // The water's quad is the screen's footprint on its plane, 128 wider, its corners in reverse
    // order; the mask and the depth draw it through their proxies.
    brennix::scene::Water::Model& water = scene.getWater()->getModel();
    water.update(0);
    const std::vector<Vector> footprint = projection.getGroundArea(-16, 128);
    const std::vector<float>& vertices = water.getMesh()->getVertices().getData();
    ASSERT_EQ(vertices.size(), 12u);
    for (std::size_t corner = 0; corner < 4; ++corner) {
        const Vector& expected = footprint[3 - corner];
        EXPECT_EQ(Vector(vertices[corner * 3], vertices[corner * 3 + 1], vertices[corner * 3 + 2], 1), expected) << corner;
    }
    EXPECT_EQ(water.getMesh()->getIndices()->getData(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    std::vector<std::string> waterQueues;
    for (const auto& entry : water.getRenderQueues()) {
        waterQueues.push_back(entry.queue + (entry.proxy != nullptr ? " proxy" : ""));
    }
    EXPECT_EQ(waterQueues, (std::vector<std::string>{"WaterMask proxy", "Water", "WaterDepth proxy"}));

    // The culling shows the tiles around the look-at point and hides those far off the view; a
    // shown tile's layers follow what the controlled player knows of it.
    scene.update(0.01);
    const Vector lookAt = manager.getLookAt();
    const brennix::world::Player& player = harness.getWorld().getControlledPlayer();
    std::size_t shown = 0;
    std::size_t all = 0;
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        ++all;
        const Vector& position = tile->getWorldTile().getPosition();
        const float distance = std::hypot(position.x - lookAt.x, position.y - lookAt.y);
        if (distance < 300) {
            EXPECT_TRUE(tile->isVisible()) << distance;
        }
        if (std::abs(position.x - lookAt.x) > 4000 || position.y - lookAt.y < -2000) {
            EXPECT_FALSE(tile->isVisible()) << position.x << " " << position.y;
        }
        if (!tile->isVisible()) {
            continue;
        }
        ++shown;
        const brennix::world::Tile& worldTile = tile->getWorldTile();
        EXPECT_EQ(tile->getLayer(3).isVisible(), player.isVisible(worldTile));
        EXPECT_EQ(tile->getLayer(2).isVisible(), player.hasExplored(worldTile));
        if (player.hasExplored(worldTile)) {
            EXPECT_TRUE(tile->getLayer(1).isVisible());
        }
    }
    EXPECT_GT(shown, 10u);
    EXPECT_LT(shown, all / 2);

    // A tile is shown while its centre lies within a tile's width (256) outside every plane of
    // the view volume: one 150 to 256 out of a plane stays, one 300 to 600 out goes.
    ferun::scene::Frustum frustum;
    frustum.update(scene.getSceneCamera());
    std::size_t nearOutside = 0;
    std::size_t farOutside = 0;
    brennix::scene::Tile* outOfView = nullptr;
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        const Vector& position = tile->getWorldTile().getPosition();
        float outside = -1e9f;
        for (std::size_t plane = 0; plane < frustum.getNormals().size(); ++plane) {
            const Vector normal = Vector(frustum.getNormals()[plane]).normalize();
            outside = std::max(outside, (position - frustum.getCenters()[plane]).dot(normal));
        }
        if (outside > 150 && outside < 256) {
            ++nearOutside;
            EXPECT_TRUE(tile->isVisible()) << outside;
        } else if (outside > 300 && outside < 600) {
            ++farOutside;
            EXPECT_FALSE(tile->isVisible()) << outside;
            outOfView = outOfView != nullptr ? outOfView : tile;
        }
    }
    EXPECT_GT(nearOutside, 0u);
    EXPECT_GT(farOutside, 0u);
    ASSERT_NE(outOfView, nullptr);

    // The layers of a shown tile follow what the player knows of it and its neighbours; a tile
    // out of view keeps the layers it had.
    brennix::world::Player& knower = harness.getWorld().getControlledPlayer();
    brennix::scene::Tile& seen = scene.getTiles().get(harness.getWorld().getTileManager().getTileAt(lookAt)->getID());
    brennix::world::Tile& seenWorld = seen.getWorldTile();
    struct Knowledge {
        bool visible;
        bool explored;
        bool neighborExplored;
        bool layers[4];
    };
    const Knowledge knowledge[] = {
        {false, false, false, {true, false, false, false}},
        {false, false, true, {true, true, false, false}},
        {false, true, false, {true, true, true, false}},
        {true, true, true, {true, true, true, true}},
    };
    outOfView->getLayer(3).setVisible(true);
    outOfView->getLayer(1).setVisible(false);
    for (const Knowledge& known : knowledge) {
        knower.setVisible(seenWorld, known.visible);
        knower.setExplored(seenWorld, known.explored);
        for (brennix::world::Tile* neighbor : seenWorld.getNeighbors()) {
            if (neighbor != nullptr) {
                knower.setExplored(*neighbor, known.neighborExplored);
            }
        }
        knower.setVisible(outOfView->getWorldTile(), false);
        knower.setExplored(outOfView->getWorldTile(), true);
        scene.getCull().update(0);
        ASSERT_TRUE(seen.isVisible());
        for (std::uint32_t layer = 0; layer < 4; ++layer) {
            EXPECT_EQ(seen.getLayer(layer).isVisible(), known.layers[layer]) << layer << known.explored << known.neighborExplored;
        }
        EXPECT_FALSE(outOfView->isVisible());
        EXPECT_TRUE(outOfView->getLayer(3).isVisible());
        EXPECT_FALSE(outOfView->getLayer(1).isVisible());
    }

    // A camera off the map's side sees no tile; the grid's edge bounds the search.
    ferun::scene::Camera& camera = scene.getSceneCamera();
    camera.setPosition(Vector(-20000, -20000, 1500, 1));
    camera.updateTransformation();
    camera.lookAt(Vector(-30000, -30000, 0, 1), Vector(0, 0, 1, 0));
    camera.updateTransformation();
    scene.getCull().update(0);
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        ASSERT_FALSE(tile->isVisible());
    }
}

// The flow phases grow by 0.005 and 0.01 a second and wrap while they exceed 1: exactly 1 stays.
TEST(ViewTest, WaterPhasesWrap)
{
    struct Case {
        float phase;
        double step;
        float expected;
    };
    const Case cases[] = {{0.0f, 300 * 0.005, 0.5f}, {0.0f, 300 * 0.01, 1.0f}, {0.25f, 0.75, 1.0f}, {0.75f, 2.5, 0.25f}};
    for (const Case& testCase : cases) {
        EXPECT_FLOAT_EQ(brennix::scene::Water::Model::advance(testCase.phase, testCase.step), testCase.expected)
            << testCase.phase << " + " << testCase.step;
    }
}

// A tile level beyond what the heightmap's byte holds is drawn as the highest, with one warning.
// On a map of one level the terrain is flat, and the cursor's ray meets it where it meets the
// plane of the terrain's height raised by the offset.
TEST(ViewTest, FlatTerrainAndLevelsBeyondTheByte)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    const std::vector<brennix::world::Tile*>& tiles = harness.getWorld().getTileManager().getEntities();
    for (brennix::world::Tile* tile : tiles) {
        tile->setLevel(0);
    }
    brennix::world::Tile& high = *tiles[tiles.size() / 2];
    high.setLevel(9);
    const brennix::scene::Ground& ground = scene.getGround();
    {
        ferun::test::LogCapture log;
        scene.rebuild();
        EXPECT_TRUE(log.contains("1 tiles above level 4 are drawn at that level.")) << log.getText();
    }
    // The mask keeps 96 % and more of the top byte.
    EXPECT_GT(ground.getHeight(high.getPosition()), 64.0f - 0.08f * 128.0f - 1.0f);
    EXPECT_LE(ground.getHeight(high.getPosition()), 64.0f);

    high.setLevel(0);
    {
        ferun::test::LogCapture log;
        scene.rebuild();
        EXPECT_FALSE(log.contains("are drawn at that level"));
    }
    const std::vector<float>& grid = ground.getGrid();
    std::size_t raised = 0;
    for (std::size_t sample = 2; sample < grid.size(); sample += brennix::scene::Ground::stride) {
        raised += grid[sample] != -64.0f ? 1 : 0;
    }
    EXPECT_EQ(raised, 0u);

    CameraManager& manager = scene.getCameraManager();
    manager.moveTo(Vector(2048, 1776, 0, 1), 0);
    manager.update(0.01);
    brennix::scene::ScreenProjection& projection = scene.getScreenProjection();
    for (const Vector& cursor : {Vector(160, 120, 0, 1), Vector(10, 20, 0, 1), Vector(300, 230, 0, 1)}) {
        projection.update(cursor);
        for (const float offset : {0.0f, 12.0f}) {
            const Vector hit = projection.getGroundPoint(offset);
            const Vector plane = projection.getPointAtHeight(-64.0f + offset);
            EXPECT_NEAR(distance(hit, plane), 0.0f, 0.05f) << cursor.x << " " << offset;
        }
    }
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// A tile's sound plays once on the "Effect" volume where it is told; asked to, only on a tile the
// controlled player sees.
TEST(ViewTest, TileSoundsPlayOnlyWhereSeenWhenAsked)
{
    const std::unique_ptr<ferun::audio::Audio> nullAudio = brennix::test::makeNullAudio({"Effect"});
    ASSERT_NE(nullAudio, nullptr);
    ferun::audio::Audio& audio = *nullAudio;
    const ferun::audio::CachedSound* sound = &audio.getCachedSoundManager().get("Actions/MarkTile", false);
    GameSceneHarness harness(5, 0, &audio);
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    brennix::world::Player& player = harness.getWorld().getControlledPlayer();
    const std::vector<brennix::scene::Tile*> tiles = scene.getTiles().getAll();
    brennix::scene::Tile* seen = tiles.front();
    brennix::scene::Tile* unseen = tiles.back();
    player.setVisible(seen->getWorldTile(), true);
    player.setVisible(unseen->getWorldTile(), false);

    const auto playing = [&audio] {
        std::size_t count = 0;
        for (ferun::audio::Source* source : audio.getMixer().getCachedSources()) {
            count += source != nullptr && source->isPlaying() ? 1 : 0;
        }
        return count;
    };
    struct Case {
        brennix::scene::Tile* tile;
        bool onlyIfVisible;
        bool plays;
    };
    const Case cases[] = {{unseen, true, false}, {seen, true, true}, {unseen, false, true}};
    std::size_t expected = 0;
    for (const Case& testCase : cases) {
        const Vector position = testCase.tile->getWorldTile().getPosition();
        testCase.tile->playSound("Actions/MarkTile", position, Vector(0, 0, 0, 0), 1.5f, testCase.onlyIfVisible);
        expected += testCase.plays ? 1 : 0;
        ASSERT_EQ(playing(), expected) << testCase.onlyIfVisible;
        if (!testCase.plays) {
            continue;
        }
        const ferun::audio::Source* last = nullptr;
        for (ferun::audio::Source* source : audio.getMixer().getCachedSources()) {
            last = source != nullptr && source->isPlaying() ? source : last;
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getSound(), sound);
        EXPECT_EQ(last->getVolumeName(), "Effect");
        EXPECT_EQ(last->getPosition().x, position.x);
        EXPECT_EQ(last->getPosition().y, position.y);
    }
}

// Held keys and edges scroll both the look-at point and its destination at 4000 x speed units a
// second once the velocity has followed the inputs; the acceleration sets how fast it follows.
TEST(ViewTest, ScrollInputsMoveTheCamera)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    CameraManager& manager = scene.getCameraManager();
    ferun::core::Configuration& configuration = harness.getVideo().getCore().getConfiguration();
    configuration.set("General/ScrollSpeed", "0.5");
    const Vector start(3000, 2000, 0, 1);
    struct Case {
        const char* acceleration;
        CameraManager::ScrollInputs keys;
        CameraManager::ScrollInputs edges;
        float dx;
        float dy;
    };
    // 0.1 s at 0.5 x 4000 units a second is 200 units.
    const Case cases[] = {
        {"1", {0, 0, 0, 1}, {}, 0, 200},
        {"1", {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 400},
        {"1", {1, 1, 0, 0}, {}, -200, -200},
        {"1", {0, 0, 1, 0}, {0, 1, 0, 0}, 0, 0},
        {"2", {0, 1, 0, 0}, {}, -200, 0},
        // At 0.9 the velocity closes 0.1 x 10 x 0.9 of its gap in one step of 0.1 s.
        {"0.9", {0, 0, 0, 1}, {}, 0, 180},
        {"0", {0, 0, 0, 1}, {}, 0, 0},
    };
    for (const Case& testCase : cases) {
        configuration.set("General/ScrollAcceleration", testCase.acceleration);
        manager.clearScrollInputs();
        manager.moveTo(start, 0);
        // Back to rest at once, whatever the velocity was.
        configuration.set("General/ScrollAcceleration", "1");
        manager.update(0.1);
        ASSERT_EQ(manager.getVelocityY(), 0);
        configuration.set("General/ScrollAcceleration", testCase.acceleration);
        manager.getKeyInputs() = testCase.keys;
        manager.getEdgeInputs() = testCase.edges;
        manager.update(0.1);
        EXPECT_NEAR(manager.getLookAt().x - start.x, testCase.dx, 0.01f) << testCase.acceleration;
        EXPECT_NEAR(manager.getLookAt().y - start.y, testCase.dy, 0.01f) << testCase.acceleration;
        EXPECT_EQ(manager.getDestination().x, manager.getLookAt().x);
        EXPECT_EQ(manager.getDestination().y, manager.getLookAt().y);
    }

    // Scrolling stops at the map's bounds; a new display mode lets go of every input.
    configuration.set("General/ScrollAcceleration", "1");
    manager.getKeyInputs() = {0, 0, 1, 0};
    manager.getEdgeInputs() = {1, 0, 0, 0};
    for (int frame = 0; frame < 100; ++frame) {
        manager.update(0.1);
    }
    EXPECT_EQ(manager.getLookAt().x, harness.getWorld().getMapExtent().x - 512);
    EXPECT_EQ(manager.getLookAt().y, 444);
    scene.onMessage(ferun::video::DisplayModeChangedMessage(harness.getVideo().getVideo().getDisplay()));
    EXPECT_EQ(manager.getKeyInputs().right, 0);
    EXPECT_EQ(manager.getEdgeInputs().down, 0);
}

// Scroll settings out of the sliders' range or not numbers, and targets far off or not numbers,
// leave the look-at point inside the map's bounds and the camera's place finite.
TEST(ViewTest, BadScrollSettingsAndTargetsLeaveTheCameraClampedAndFinite)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    CameraManager& manager = scene.getCameraManager();
    ferun::core::Configuration& configuration = harness.getVideo().getCore().getConfiguration();
    const Vector extent = harness.getWorld().getMapExtent();
    const auto expectInBounds = [&](const std::string& what) {
        const Vector& lookAt = manager.getLookAt();
        EXPECT_TRUE(lookAt.x >= 512 && lookAt.x <= extent.x - 512) << what << " " << lookAt.x;
        EXPECT_TRUE(lookAt.y >= 444 && lookAt.y <= extent.y - 444) << what << " " << lookAt.y;
        EXPECT_TRUE(std::isfinite(manager.getVelocityX()) && std::isfinite(manager.getVelocityY())) << what;
        const ferun::core::Matrix& camera = scene.getSceneCamera().getWorldTransformation();
        for (int element = 0; element < 16; ++element) {
            ASSERT_TRUE(std::isfinite(camera[element])) << what << " " << element;
        }
    };
    struct Settings {
        const char* acceleration;
        const char* speed;
        // Units scrolled up in 0.1 s with the up key held, from rest.
        float dy;
    };
    // The speed is brought into the sliders' range [0, 1]; an acceleration that is not a number
    // freezes the velocity, one of infinity follows the inputs at once.
    const Settings settings[] = {
        {"nan", "0.5", 0},     {"inf", "0.5", 200},   {"-inf", "0.5", 0}, {"1", "nan", 0},
        {"1", "inf", 400},     {"1", "-inf", 0},      {"1", "1e308", 400}, {"1", "-3", 0},
        {"1e308", "2", 400},   {"-1e308", "1", 0},
    };
    for (const Settings& setting : settings) {
        const std::string what = std::string(setting.acceleration) + " " + setting.speed;
        manager.clearScrollInputs();
        configuration.set("General/ScrollAcceleration", "1");
        manager.moveTo(Vector(3000, 2000, 0, 1), 0);
        manager.update(0.1);
        configuration.set("General/ScrollAcceleration", setting.acceleration);
        configuration.set("General/ScrollSpeed", setting.speed);
        manager.getKeyInputs().up = 1;
        manager.update(0.1);
        EXPECT_NEAR(manager.getLookAt().y - 2000, setting.dy, 0.01f) << what;
        for (int frame = 0; frame < 50; ++frame) {
            manager.update(frame % 2 == 0 ? 0.1 : 1e9);
        }
        expectInBounds(what);
    }
    configuration.set("General/ScrollAcceleration", "0.9");
    configuration.set("General/ScrollSpeed", "0.5");
    manager.clearScrollInputs();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Target {
        Vector point;
        // Where the look-at point ends up; a target that is not a number leaves it where it was.
        float x;
        float y;
    };
    const Target targets[] = {
        {{1e30f, -1e30f, 1e30f, 1}, extent.x - 512, 444},
        {{-inf, inf, -inf, 1}, 512, extent.y - 444},
        {{nan, 1500, 0, 1}, 512, extent.y - 444},
        {{2000, nan, 0, 1}, 512, extent.y - 444},
        {{2000, 1500, nan, 1}, 512, extent.y - 444},
        {{2000, 1500, 0, 1}, 2000, 1500},
    };
    for (const Target& target : targets) {
        manager.moveTo(target.point, 0);
        manager.update(0.016);
        EXPECT_EQ(manager.getLookAt().x, target.x) << target.point.x;
        EXPECT_EQ(manager.getLookAt().y, target.y) << target.point.y;
        expectInBounds("target");
    }
    manager.moveTo(Vector(3000, 1500, 0, 1), std::numeric_limits<double>::quiet_NaN());
    manager.setTargetZoom(std::numeric_limits<double>::quiet_NaN());
    manager.update(0.016);
    EXPECT_EQ(manager.getLookAt().x, 2000);
    EXPECT_EQ(manager.getZoom(), 0.6);
    expectInBounds("duration");
}

// While the controlled player waits for another, the camera goes to the other player's unit
// in sight whose timed order has run less than half its time, moving ones last; never to the
// controlled player's own units, never while a button is held or a scroll input set. A removed
// unit is followed no more.
TEST(ViewTest, CameraFollowsOtherPlayersActionsWhileTheControlledPlayerWaits)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    CameraManager& manager = scene.getCameraManager();
    brennix::world::Player& controlled = world.getControlledPlayer();
    brennix::world::Unit* own = nullptr;
    brennix::world::Unit* other = nullptr;
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        brennix::world::Unit* unit = tile->getUnit();
        if (unit == nullptr || unit->getActions().getSkip() == nullptr) {
            continue;
        }
        brennix::world::Unit*& slot = &unit->getPlayer() == &controlled ? own : other;
        slot = slot != nullptr ? slot : unit;
    }
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    // Both units' skips run two seconds; the controlled player sees both.
    for (brennix::world::Unit* unit : {own, other}) {
        brennix::world::action::Action& skip = *unit->getActions().getSkip();
        skip.getData().durationInSeconds = 2;
        unit->setOrder(brennix::world::Order(skip, &unit->getTile()));
        controlled.setVisible(unit->getTile(), true);
    }
    world.getPlayerManager().setCurrentTurnGroup(controlled.getTurnGroup() + 2);
    ASSERT_FALSE(controlled.canAct());
    manager.moveTo(own->getTile().getPosition(), 0);
    manager.update(0.016);
    const Vector start = manager.getLookAt();

    struct Case {
        bool following;
        bool button;
        double key;
        bool follows;
    };
    const Case cases[] = {{false, false, 0, false}, {true, true, 0, false}, {true, false, 1, false}, {true, false, 0, true}};
    for (const Case& testCase : cases) {
        manager.resetFollowing();
        manager.moveTo(start, 0);
        manager.update(0.016);
        manager.setFollowingActions(testCase.following);
        manager.setButtonDown(testCase.button);
        manager.getKeyInputs().left = testCase.key;
        // No scrolling from the key: only whether it is held counts.
        manager.update(0);
        EXPECT_EQ(manager.getFollowedActor(), testCase.follows ? other : nullptr) << testCase.button << testCase.key;
    }
    manager.clearScrollInputs();
    manager.setButtonDown(false);
    const Vector target = manager.clamp(other->getTile().getPosition());
    EXPECT_EQ(manager.getDestination().x, target.x);
    EXPECT_EQ(manager.getDestination().y, target.y);
    EXPECT_EQ(manager.getMoveDuration(), 0.125);
    // A stay order scores u x (distance / extent)^2 + 10 with u in [0.9, 1), then lowered by 5.
    const Vector extent = world.getMapExtent();
    const Vector offset = other->getTile().getPosition() - start;
    const double share = offset.getLengthSquared() / extent.getLengthSquared();
    EXPECT_GE(manager.getFollowScore(), 0.9 * share + 5 - 1e-6);
    EXPECT_LT(manager.getFollowScore(), share + 5);

    // Past half its time the order is no candidate; the one followed is kept while a better one
    // is missing.
    other->finishOrderSoon();
    manager.update(0.016);
    EXPECT_EQ(manager.getFollowedActor(), other);
    world.getUnitManager().getListeners().send(brennix::world::UnitRemovedMessage(*other, world));
    EXPECT_EQ(manager.getFollowedActor(), nullptr);
    EXPECT_EQ(manager.getFollowScore(), std::numeric_limits<double>::max());
}

// A blow shakes the camera by at most its strength, less with the distance, only where the
// controlled player sees and when no stronger shake runs; each swing takes 0.1 s and halves the
// strength, the camera's place stays and the look returns to the look-at point at the end.
TEST(ViewTest, CameraShake)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    CameraManager& manager = scene.getCameraManager();
    brennix::world::Player& controlled = world.getControlledPlayer();
    const Vector lookAt(2048, 1776, 0, 1);
    manager.moveTo(lookAt, 0);
    manager.update(0.016);
    const Vector unseen(2048 - 1100, 1776, 0, 1);
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        controlled.setVisible(*tile, true);
    }
    controlled.setVisible(*world.getTileManager().getTileAt(unseen), false);
    struct Case {
        Vector point;
        double strength;
        double amplitude;
    };
    // In the order given: each case starts from what the earlier ones left.
    const Case cases[] = {
        {{2048 + 2100, 1776, 0, 1}, 8, 0},  // 2048 and more away
        {{2048 + 1024, 1776, 0, 1}, 8, 4},  // half the reach: half the strength
        {{2048, 1776, 0, 1}, 3, 4},         // weaker than the one running
        {unseen, 20, 4},                    // stronger, but on a tile not in sight
        {{2048 + 512, 1776, 0, 1}, 8, 6},   // stronger: takes over
        {{-5000, -5000, 0, 1}, 80, 6},      // off the map
    };
    for (const Case& testCase : cases) {
        manager.shake(testCase.point, testCase.strength);
        EXPECT_NEAR(manager.getShakeAmplitude(), testCase.amplitude, 1e-3) << testCase.point.x;
    }
    const ferun::scene::Camera& camera = scene.getSceneCamera();
    const auto forward = [&camera] {
        const ferun::core::Matrix& world = camera.getWorldTransformation();
        return Vector(world[0], world[1], world[2], 0);
    };
    const ferun::core::Matrix& placed = camera.getWorldTransformation();
    const Vector eye(placed[12], placed[13], placed[14], 1);
    const Vector still = (lookAt - eye).normalize();
    // Half a swing, then its end: turned by up to the strength about two axes, not moved.
    manager.update(0.05);
    const float half = std::acos(std::clamp(forward().dot(still), -1.0f, 1.0f)) * 180 / 3.1415927f;
    EXPECT_GT(half, 0.5f * 6 * 0.5f * 0.9f);
    EXPECT_LT(half, 0.5f * 6 * 1.5f);
    EXPECT_NEAR(camera.getWorldTransformation()[12], eye.x, 1e-3f);
    EXPECT_NEAR(camera.getWorldTransformation()[14], eye.z, 1e-3f);
    manager.update(0.05);
    EXPECT_NEAR(manager.getShakeAmplitude(), 3, 1e-9);
    const float full = std::acos(std::clamp(forward().dot(still), -1.0f, 1.0f)) * 180 / 3.1415927f;
    EXPECT_GT(full, half);
    // Halving from 6 falls below 0.01 after ten swings; the look is the look-at point's again.
    for (int frame = 0; frame < 20; ++frame) {
        manager.update(0.05);
    }
    EXPECT_EQ(manager.getShakeAmplitude(), 0);
    manager.update(0.016);
    EXPECT_NEAR(forward().dot(still), 1.0f, 1e-5f);
}

// The listener hears from the map camera, placed every frame; the portrait's camera, advanced
// by its own update, leaves it alone.
TEST(ViewTest, OnlyTheMapCameraMovesTheAudioListener)
{
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    ferun::audio::Audio audio;
    audio.getMixer().initialize();
    GameSceneHarness harness(5, 0, &audio);
    brennix::scene::Scene& scene = harness.get();
    CameraManager& manager = scene.getCameraManager();
    const ferun::audio::Mixer& mixer = audio.getMixer();
    for (const Vector& target : {Vector(2048, 1776, 0, 1), Vector(3000, 2000, 0, 1)}) {
        manager.moveTo(target, 0);
        manager.update(0.016);
        const ferun::core::Matrix& eye = scene.getSceneCamera().getWorldTransformation();
        EXPECT_EQ(mixer.getListenerPosition().x, eye[12]);
        EXPECT_EQ(mixer.getListenerPosition().y, eye[13]);
        EXPECT_EQ(mixer.getListenerPosition().z, eye[14]);
        EXPECT_NEAR(mixer.getListenerForward().dot(Vector(eye[0], eye[1], eye[2], 0)), 1.0f, 1e-5f);
    }
    const Vector heard = mixer.getListenerPosition();
    scene.updatePortrait(0.5);
    EXPECT_EQ(mixer.getListenerPosition().x, heard.x);
    EXPECT_EQ(mixer.getListenerPosition().y, heard.y);
    EXPECT_EQ(mixer.getListenerPosition().z, heard.z);
}
