#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/Player/PlayerManager.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/PostEffect/ShadowMapBlur.h"
#include "Brennix/Scene/RenderQueue/RenderQueueTable.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Generator/WorldGenerator.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/PlayerManager.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/PointLight.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Core/Box.h"
#include "Ferun/Video/BlurFilter.h"
#include "Ferun/Video/Buffer.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/RenderQueue.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Renderable.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"

#include "Support/GameSceneHarness.h"
#include "Support/GoldenPicture.h"
#include "Support/LogCapture.h"
#include "Support/ThreadGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

using brennix::test::GameSceneHarness;
using ferun::core::Vector;

namespace {

// The queues in the order they run, each with the framebuffer it draws into ("" for none).
const std::vector<std::pair<std::string, std::string>> expectedQueues = {
    {"PortraitAnimatedModelOccluders", "Occluders"}, {"PortraitTransparentAnimatedModelOccluders", "Occluders"},
    {"PortraitSimpleModelOccluders", "Occluders"}, {"PortraitShadowMapBlur", ""}, {"PortraitSimpleModels", "Portrait"},
    {"PortraitUnits", "PortraitSecondaryGlow"}, {"PortraitUVAnimatedUnits", "PortraitSecondaryGlow"},
    {"PortraitSimpleParticleSystems", "PortraitEffects"}, {"PortraitGlowingSimpleParticleSystems", "PortraitPrimaryGlow"},
    {"PortraitPostEffects", ""}, {"AnimatedModelOccluders", "Occluders"},
    {"TransparentAnimatedModelOccluders", "Occluders"}, {"SimpleModelOccluders", "Occluders"},
    {"GroundOccluders", "Occluders"}, {"VegetationOccluders", "Occluders"}, {"IndividualVegetationOccluders", "Occluders"},
    {"ShadowMapBlur", ""}, {"GridOverlay", "Overlay"}, {"MovementLineOverlay", "Overlay"},
    {"MovementLineCounterOverlay", "Overlay"}, {"DefaultTexturedOverlay", "Overlay"},
    {"MinimalColoredTexturedOverlay", "Overlay"}, {"Ground", "World"}, {"Vegetation", "World"},
    {"IndividualVegetation", "World"}, {"Features", "WorldSecondaryGlow"}, {"IndividualFeatures", "WorldSecondaryGlow"},
    {"IndividualFlowFeatures", "WorldSecondaryGlow"}, {"Units", "WorldSecondaryGlow"},
    {"UVAnimatedUnits", "WorldSecondaryGlow"}, {"Bedrock", "WorldContinue"}, {"GroundDecals", "WorldContinue"},
    {"FlowGroundDecals", "WorldContinue"}, {"MaskedGroundDecals", "WorldContinue"},
    {"IndividualMaskedGroundDecals", "WorldContinue"}, {"RiverSand", "WorldContinue"}, {"RiverMasks", "WaterMask"},
    {"WaterMask", "WaterMask"}, {"RiverWater", "Effects"}, {"Water", "Effects"}, {"WaterDepth", "DepthContinue"},
    {"CloudShadows", "Effects"}, {"Overlay", "Effects"}, {"Overlay3DBelowFog", "Effects"},
    {"AnimatedParticleSystemsBelowFog", "Effects"}, {"SimpleParticleSystemsBelowFog", "Effects"},
    {"GlowingAnimatedParticleSystemsBelowFog", "Glow"}, {"GlowingSimpleParticleSystemsBelowFog", "Glow"},
    {"FogPostEffects", ""}, {"AnimatedParticleSystems", "Effects"}, {"SimpleParticleSystems", "Effects"},
    {"GlowingAnimatedParticleSystems", "Glow"}, {"GlowingSimpleParticleSystems", "Glow"}, {"GlowingCustomEffects", "Glow"},
    {"Overlay3D", "Effects"}, {"RallyLines", "Effects"}, {"PostEffects", ""}, {"Minimap", ""},
    {"GUI", "DisplayContinue"},
};

// Draws nothing but counts its draws: an item put into a queue from outside the scene.
class CountedDrawing : public ferun::video::Renderable {
public:
    void bind(ferun::video::CommandBuffer&) override {}
    void render(ferun::video::CommandBuffer&) override { ++drawn; }
    int drawn = 0;
};

// Holds the build thread where the world starts announcing its entities (under the world's
// creation lock) until the test lets it go.
class CreationGate : public brennix::world::WorldListener {
public:
    void onMessage(const brennix::world::SendingCreationMessagesStartedMessage&) override { gate.hold(); }
    using brennix::world::WorldListener::onMessage;

    void waitUntilReached() { gate.waitUntilArrived(); }
    void release() { gate.release(); }

private:
    ferun::test::ThreadGate gate;
};

bool inLog(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

} // namespace

// Set-up: the update queues in their order, the 59 render queues in theirs with their
// framebuffers, only "GUI" ahead of the recording workers, masks cleared to nothing, the camera
// perspective for the display's aspect, the light and shadow map in "Parallel1".
TEST(SceneTest, SetupMakesQueuesCameraLightAndShadowMap)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();

    const std::vector<std::string> updateQueues = {"Serial", "Parallel0", "Parallel1", "Parallel2", "Parallel3", "Parallel4"};
    for (const std::string& name : updateQueues) {
        EXPECT_EQ(scene.getUpdateQueueManager().get(name).getName(), name);
    }

    const auto& queues = scene.getRenderQueueManager().getQueues();
    ASSERT_EQ(queues.size(), 59u);
    ASSERT_EQ(queues.size(), expectedQueues.size());
    for (std::size_t index = 0; index < queues.size(); ++index) {
        EXPECT_EQ(queues[index]->getName(), expectedQueues[index].first) << index;
        const std::string framebuffer = queues[index]->framebuffer == nullptr ? "" : queues[index]->framebuffer->getName();
        EXPECT_EQ(framebuffer, expectedQueues[index].second) << queues[index]->getName();
        EXPECT_EQ(queues[index]->priority, queues[index]->getName() == "GUI" ? -1 : 0);
        const bool mask = queues[index]->getName() == "GridOverlay" || queues[index]->getName() == "RiverMasks" ||
                          queues[index]->getName() == "WaterMask";
        EXPECT_EQ(queues[index]->clearColor.a, mask ? 0.0f : 1.0f) << queues[index]->getName();
    }
    // The queues that supply uniforms for all their items.
    for (const char* name : {"Ground", "Vegetation", "Features", "Bedrock", "MaskedGroundDecals", "GroundOccluders",
                             "VegetationOccluders"}) {
        EXPECT_NE(scene.getRenderQueueManager().get(name).getUniformBufferPool(), nullptr) << name;
    }
    EXPECT_EQ(scene.getRenderQueueManager().get("Units").getUniformBufferPool(), nullptr);

    // 320 x 240: an aspect of 4:3.
    const ferun::scene::Camera& camera = scene.getSceneCamera();
    EXPECT_TRUE(camera.isPerspective());
    EXPECT_EQ(scene.getCamera(), &camera);
    EXPECT_NEAR(camera.getFrustum().left, -0.6667f, 1e-4f);
    EXPECT_NEAR(camera.getFrustum().right, 0.6667f, 1e-4f);
    EXPECT_EQ(camera.getFrustum().near, 1.0f);
    EXPECT_EQ(camera.getFrustum().far, 5000.0f);
    EXPECT_EQ(scene.getLight(), static_cast<ferun::scene::Light*>(&scene.getSceneLight()));
    EXPECT_EQ(scene.getShadowMap(), &scene.getSceneShadowMap());
    ASSERT_EQ(scene.getSceneLight().getUpdateQueues().size(), 1u);
    EXPECT_EQ(scene.getSceneLight().getUpdateQueues()[0]->getName(), "Parallel1");
    // "Video/ShadowQuality" 0 in the harness: textures of 1024 a side, which the map's shadow map
    // covers whole; the portrait's casters take their shadow map's quarter of them each way, and
    // its blur as much.
    EXPECT_EQ(scene.getVideo().getTextureManager().get("ShadowMapColor", false).getSize().x, 1024.0f);
    EXPECT_EQ(scene.getSceneShadowMap().getSize(), Vector(1, 1, 0, 1));
    ASSERT_NE(scene.getPortrait(), nullptr);
    ASSERT_NE(scene.getPortrait()->getShadowMap(), nullptr);
    EXPECT_EQ(scene.getPortrait()->getShadowMap()->getSize(), Vector(0.25f, 0.25f, 0, 1));
    for (const char* name : {"PortraitAnimatedModelOccluders", "PortraitTransparentAnimatedModelOccluders",
                             "PortraitSimpleModelOccluders"}) {
        const auto& area = scene.getRenderQueueManager().get(name).area;
        ASSERT_TRUE(area.has_value()) << name;
        EXPECT_EQ(*area, ferun::core::Box(Vector(0, 0, 0, 1), Vector(256, 256, 0, 1))) << name;
    }
    EXPECT_FALSE(scene.getRenderQueueManager().get("AnimatedModelOccluders").area.has_value());
    const brennix::scene::posteffect::ShadowMapBlur* blur = scene.getPortrait()->getPostEffects().findShadowMapBlur();
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(dynamic_cast<const ferun::video::BlurFilter&>(blur->getFilter()).getScale(), 0.25f);
    // A better quality widens the corner with the textures.
    scene.setShadowQuality(2, false);
    EXPECT_EQ(scene.getRenderQueueManager().get("PortraitSimpleModelOccluders").area->getMax(), Vector(1024, 1024, 0, 1));
    scene.setShadowQuality(0, false);
}

// The queues that supply their items' uniforms write them as the shaders read them: the ground's
// texture period and the map's extent after the scene block, the masked decals' narrower period,
// and the vegetation's wind direction and running time, which advances with the frames.
TEST(SceneTest, QueuesWriteTheirOwnUniforms)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.build();
    const auto written = [&scene](const std::string& queue, std::uint64_t vertexSize, std::uint64_t fragmentSize) {
        ferun::video::UniformBuffer buffer(scene.getVideo());
        buffer.build(vertexSize, fragmentSize);
        scene.getRenderQueueManager().get(queue).updateUniforms(buffer);
        std::vector<float> floats(vertexSize / sizeof(float));
        std::memcpy(floats.data(), buffer.getVertexUniformsBuffer().getMappedData(), floats.size() * sizeof(float));
        buffer.release();
        return floats;
    };
    const auto vector = [](const std::vector<float>& floats, std::size_t offset) {
        const std::size_t first = offset / sizeof(float);
        return Vector(floats[first], floats[first + 1], floats[first + 2], floats[first + 3]);
    };
    const Vector extent = harness.getWorld().getMapExtent();
    EXPECT_GT(extent.x, 256.0f);
    const std::vector<float> ground = written("Ground", 304, 64);
    EXPECT_EQ(vector(ground, 272), Vector(512, 444, 0, 1));
    EXPECT_EQ(vector(ground, 288), extent);
    for (const char* decals : {"MaskedGroundDecals", "Bedrock"}) {
        const std::vector<float> masked = written(decals, 304, 64);
        EXPECT_EQ(vector(masked, 272), Vector(256, 444, 0, 1)) << decals;
        EXPECT_EQ(vector(masked, 288), extent) << decals;
    }
    scene.update(0.25);
    const std::vector<float> first = written("Vegetation", 292, 64);
    scene.update(0.25);
    const std::vector<float> second = written("Vegetation", 292, 64);
    EXPECT_EQ(vector(second, 272), Vector(1, -1, 0, 1));
    EXPECT_FLOAT_EQ(second[288 / sizeof(float)], scene.getEnvironment()->getTime());
    EXPECT_FLOAT_EQ(second[288 / sizeof(float)] - first[288 / sizeof(float)], 0.25f);
}

TEST(SceneTest, ShadowSizeFollowsTheQuality)
{
    const std::vector<std::pair<unsigned int, float>> cases = {{0, 1024}, {1, 2048}, {2, 4096}, {3, 2048}, {7, 2048}};
    for (const auto& [quality, side] : cases) {
        const Vector size = brennix::scene::Scene::getShadowSize(quality);
        EXPECT_EQ(size.x, side) << quality;
        EXPECT_EQ(size.y, side) << quality;
    }
}

// The build makes one scene tile per world tile under the root, each with its four layers, logs
// its steps, has the world announce its tiles again (the ground's models come from that), sets
// built and leaves the camera at the start tile; a second build starts afresh.
TEST(SceneTest, BuildMakesTilesModelsAndPlacesTheCamera)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    EXPECT_FALSE(scene.isBuilt());
    for (int round = 0; round < 2; ++round) {
        harness.build();
        EXPECT_TRUE(scene.isBuilt());
        const std::vector<brennix::world::Tile*> worldTiles = world.getTileManager().getEntities();
        ASSERT_EQ(scene.getTiles().getAll().size(), worldTiles.size());
        for (brennix::world::Tile* worldTile : worldTiles) {
            brennix::scene::Tile& tile = scene.getTiles().get(worldTile->getID());
            EXPECT_EQ(&tile.getWorldTile(), worldTile);
            EXPECT_EQ(tile.getParent(), &scene);
            ASSERT_EQ(tile.getChildren().size(), 4u);
            const brennix::scene::Ground::Model* model = scene.getGround().getModels().find(worldTile->getID());
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->getParent(), &tile.getLayer(0));
        }
        // One scene player per world player, kept across the builds' announcements.
        std::size_t players = 0;
        world.getPlayerManager().forEach([&scene, &players](brennix::world::Player& player) {
            const brennix::scene::player::Player* shown = scene.getPlayerManager().find(player.getID());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(&shown->getPlayer(), &player);
            EXPECT_EQ(shown->getParent(), &scene);
            ++players;
        });
        EXPECT_GT(players, 0u);
        std::size_t shownCount = 0;
        for (const brennix::scene::player::Player* shown : scene.getPlayerManager().getAll()) {
            shownCount += shown != nullptr ? 1 : 0;
        }
        EXPECT_EQ(shownCount, players);
    }
    const std::vector<std::string> lines = harness.getVideo().getLog().getLines();
    std::vector<std::string> steps;
    for (const char* step : {"Building scene ...", "Building heightmap ...", "Building ground ...",
                             "Building groundmaps ...", "Building models ...", "Scene built."}) {
        EXPECT_TRUE(inLog(lines, step)) << step;
    }
    scene.update(0);
    const Vector start = world.getControlledPlayer().getStartTile()->getPosition();
    const Vector expected = scene.getCameraManager().clamp(start);
    EXPECT_EQ(scene.getCameraManager().getLookAt().x, expected.x);
    EXPECT_EQ(scene.getCameraManager().getLookAt().y, expected.y);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// A scene destroyed while it builds stops after the step it is in, never sets built, and its
// destructor joins the thread (ASan and the validation layer see anything left behind). The build
// is held while the world announces its entities until the destructor has asked it to stop.
TEST(SceneTest, DestroyedWhileBuildingJoinsTheThread)
{
    GameSceneHarness harness;
    CreationGate gate;
    harness.getWorld().getListeners().add(gate);
    harness.get().buildAsync();
    EXPECT_TRUE(harness.get().isBuilding());
    EXPECT_THROW(harness.get().buildAsync(), ferun::core::Exception);
    gate.waitUntilReached();
    const brennix::scene::Scene* scene = &harness.get();
    std::thread destroyer([&harness] { harness.destroyScene(); });
    // The destructor's first step, after which it waits for the build thread.
    while (!scene->isBuildAborted()) {
        std::this_thread::yield();
    }
    gate.release();
    destroyer.join();
    gate.clearFromListeners();
    const std::vector<std::string> lines = harness.getVideo().getLog().getLines();
    EXPECT_TRUE(inLog(lines, "Building models ..."));
    EXPECT_FALSE(inLog(lines, "Scene built."));
}

// A world emptied while the scene builds stops the build first and joins its thread, whether the
// build has just started or holds the world's lock to announce the entities (the clearing thread
// waits for that lock): nothing reads the world as it goes (ASan), built stays unset, and a build
// of a new map afterwards completes. The gate opens only once the build is told to stop, so the
// build cannot finish first.
TEST(SceneTest, WorldClearedWhileBuildingStopsTheBuildFirst)
{
    for (const bool inCreationMessages : {false, true}) {
        SCOPED_TRACE(inCreationMessages ? "while announcing the entities" : "at once");
        GameSceneHarness harness;
        brennix::scene::Scene& scene = harness.get();
        brennix::world::World& world = harness.getWorld();
        CreationGate gate;
        world.getListeners().add(gate);
        std::function<void()> stopBuild = std::move(harness.getApplication().worldClearing);
        int clearings = 0;
        harness.getApplication().worldClearing = [&] {
            ++clearings;
            scene.abortBuild();
            gate.release();
            stopBuild();
        };
        scene.buildAsync();
        if (inCreationMessages) {
            gate.waitUntilReached();
        }
        world.clear(false);
        EXPECT_EQ(clearings, 1);
        EXPECT_FALSE(scene.isBuilding());
        EXPECT_FALSE(scene.isBuilt());
        EXPECT_TRUE(world.getTileManager().getEntities().empty());

        gate.clearFromListeners();
        harness.getApplication().worldClearing = stopBuild;
        world.getWorldParameters().seed = 7;
        world.getWorldGenerator().generate();
        harness.build();
        EXPECT_TRUE(scene.isBuilt());
        const std::vector<brennix::world::Tile*> worldTiles = world.getTileManager().getEntities();
        EXPECT_FALSE(worldTiles.empty());
        EXPECT_EQ(scene.getTiles().getAll().size(), worldTiles.size());
        for (brennix::world::Tile* worldTile : worldTiles) {
            EXPECT_NE(scene.getGround().getModels().find(worldTile->getID()), nullptr);
        }
        EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
    }
}

// A world-destroyed message empties the deletion list at once, also of components that would
// wait.
TEST(SceneTest, WorldDestroyedDeletesPendingComponents)
{
    struct Waiting : ferun::scene::Component {
        using ferun::scene::Component::Component;
        bool isDeletable() const override { return false; }
    };
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    scene.addToDeletionQueue(std::make_unique<Waiting>(&scene));
    scene.addToDeletionQueue(std::make_unique<ferun::scene::Component>(&scene));
    scene.update(0);
    EXPECT_EQ(scene.getDeletionQueueSize(), 1u);
    scene.onMessage(brennix::world::WorldDestroyedMessage(harness.getWorld()));
    EXPECT_EQ(scene.getDeletionQueueSize(), 0u);
}

// One frame of all 59 queues over a built map: the validation layer stays clean and the
// terrain shows more than one colour.
TEST(SceneTest, FrameShowsTheTerrain)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    harness.exploreAroundStart(2, 4);
    harness.build();
    scene.update(0.016);
    // As the culling will: only the tiles around the look-at point are drawn, which keeps the
    // software driver's frame short.
    const Vector lookAt = scene.getCameraManager().getLookAt();
    std::uint32_t shown = 0;
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        const Vector& position = tile->getWorldTile().getPosition();
        const bool near = std::abs(position.x - lookAt.x) < 1200 && std::abs(position.y - lookAt.y) < 900;
        tile->setVisible(near);
        shown += near ? 1 : 0;
    }
    EXPECT_GT(shown, 20u);
    harness.hideWeather();
    const std::vector<std::uint8_t>& pixels = harness.drawFrame();
    ASSERT_EQ(pixels.size(), 320u * 240u * 4u);
    // BRENNIX_SCENE_PICTURE=<file.png> keeps the frame for a look.
    if (const char* picture = std::getenv("BRENNIX_SCENE_PICTURE")) {
        ferun::video::PNG::write(picture, pixels, Vector(320, 240, 0, 1), 32);
    }
    std::set<std::uint32_t> colors;
    for (std::size_t index = 0; index < pixels.size(); index += 4) {
        colors.insert(std::uint32_t(pixels[index]) << 16 | std::uint32_t(pixels[index + 1]) << 8 | pixels[index + 2]);
    }
    EXPECT_GT(colors.size(), 20u);
    brennix::test::expectGoldenPicture(brennix::test::shrinkPicture(pixels, 320, 240), Vector(80, 60, 0, 1),
                                       std::filesystem::path(BRENNIX_SCENE_TEST_DATA) / "TerrainFrame.png");

    // What the GUI puts into its queue before the frame is drawn once, after the map; the next
    // frame starts without it.
    ferun::video::RenderQueue* guiQueue = scene.getRenderQueueManager().find("GUI");
    ASSERT_NE(guiQueue, nullptr);
    CountedDrawing drawing;
    guiQueue->items.push_back(&drawing);
    harness.drawFrame();
    EXPECT_EQ(drawing.drawn, 1);
    EXPECT_TRUE(guiQueue->items.empty());
    harness.drawFrame();
    EXPECT_EQ(drawing.drawn, 1);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}
