#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/PostEffect/CloudShadows.h"
#include "Brennix/Scene/PostEffect/DepthFog.h"
#include "Brennix/Scene/PostEffect/DepthOfField.h"
#include "Brennix/Scene/PostEffect/FXAA.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/Glow.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/PostEffect/ShadowMapBlur.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayListener.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Vertices.h"

#include "Support/GameSceneHarness.h"
#include "Support/ScriptedWindowSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using brennix::test::GameSceneHarness;
using ferun::core::Vector;
namespace posteffect = brennix::scene::posteffect;

namespace {

const char* const switchKeys[] = {"Video/CloudShadows", "Video/DepthFog", "Video/DepthOfField", "Video/FXAA"};

void setEffects(GameSceneHarness& harness, bool on)
{
    for (const char* key : switchKeys) {
        harness.getVideo().getCore().getConfiguration().set(key, on ? "1" : "0");
    }
    harness.get().applySettings();
}

// The mean of the picture's colour over a square of pixels around the point.
float brightnessAround(const std::vector<std::uint8_t>& pixels, const Vector& point)
{
    float sum = 0;
    int count = 0;
    for (int y = int(point.y) - 3; y <= int(point.y) + 3; ++y) {
        for (int x = int(point.x) - 3; x <= int(point.x) + 3; ++x) {
            if (x < 0 || y < 0 || x >= 320 || y >= 240) {
                continue;
            }
            const std::size_t index = (std::size_t(y) * 320 + std::size_t(x)) * 4;
            sum += (pixels[index] + pixels[index + 1] + pixels[index + 2]) / 3.0f;
            ++count;
        }
    }
    return count != 0 ? sum / float(count) : 0;
}

} // namespace

// The map's chain makes its passes in order, each in its queue, and its work textures at their
// scales of the display; the settings switch the four optional passes, which keep updating
// while switched off: the depth of field fades at four a second towards where it is told and
// its focus follows the look-at point, the clouds drift one period in 90 seconds. Every pass
// switched on and off many times in one frame, frame after frame, leaves no GPU object behind
// and the validation layer clean.
TEST(PostEffectsTest, ChainPassesSwitchesAndFades)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    posteffect::PostEffects& chain = scene.getPostEffects();
    const std::vector<ferun::scene::Component*>& children = chain.getChildren();
    const std::vector<ferun::scene::Component*> order = {chain.findShadowMapBlur(), chain.findCloudShadows(),
                                                         &chain.getFogOfWar(), chain.findGlow(), chain.findFXAA(),
                                                         &chain.getDepthOfField(), &chain.getDepthFog()};
    EXPECT_EQ(children, order);
    const std::vector<std::string> queues = {"ShadowMapBlur", "CloudShadows", "FogPostEffects", "PostEffects",
                                             "PostEffects", "PostEffects", "PostEffects"};
    for (std::size_t pass = 0; pass < order.size(); ++pass) {
        ASSERT_EQ(order[pass]->getRenderQueues().size(), 1u) << pass;
        EXPECT_EQ(order[pass]->getRenderQueues()[0].queue, queues[pass]) << pass;
    }
    ferun::video::TextureManager& textures = scene.getVideo().getTextureManager();
    for (const auto& [name, scale] : std::vector<std::pair<const char*, float>>{
             {"PostEffects0", 0.5f}, {"PostEffects1", 0.5f}, {"PostEffects2", 1}, {"PostEffects3", 0.25f},
             {"PostEffects4", 0.25f}}) {
        const ferun::video::Texture* texture = textures.find(name);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_TRUE(texture->isMatchingDisplayResolution()) << name;
        EXPECT_EQ(texture->getResolutionScale().x, scale) << name;
        EXPECT_EQ(texture->getFormat(), ferun::video::TextureFormat::R8G8B8A8Unorm) << name;
    }

    // Each switch alone.
    const std::vector<ferun::scene::Component*> switched = {chain.findCloudShadows(), &chain.getDepthFog(),
                                                            &chain.getDepthOfField(), chain.findFXAA()};
    for (std::size_t on = 0; on < 4; ++on) {
        for (std::size_t key = 0; key < 4; ++key) {
            harness.getVideo().getCore().getConfiguration().set(switchKeys[key], key == on ? "1" : "0");
        }
        scene.applySettings();
        for (std::size_t pass = 0; pass < 4; ++pass) {
            EXPECT_EQ(switched[pass]->isVisible(), pass == on) << switchKeys[on];
        }
        EXPECT_TRUE(chain.findGlow()->isVisible());
        EXPECT_TRUE(chain.getFogOfWar().isVisible());
    }
    // The file is the user's to edit: what the settings screen shows as on is on, and a value that
    // is no number leaves the effect off with a warning instead of failing the frame.
    for (const auto& [text, on] : std::vector<std::pair<const char*, bool>>{
             {"0.5", true}, {"2", true}, {"0.0", false}, {"yes", false}, {"", false}}) {
        harness.getVideo().getCore().getConfiguration().set("Video/CloudShadows", text);
        scene.applySettings();
        EXPECT_EQ(chain.findCloudShadows()->isVisible(), on) << '"' << text << '"';
    }
    setEffects(harness, false);

    // The fades: (fading out, strength before, frame time, strength after).
    posteffect::DepthOfField& depthOfField = chain.getDepthOfField();
    struct Fade {
        bool fadeOut;
        double before;
        double dt;
        double after;
    };
    const Fade fades[] = {{false, 0.9, 0.1, 1.0}, {false, 0.0, 0.125, 0.5}, {true, 0.1, 0.1, 0.0},
                          {true, 0.75, 0.0625, 0.5}, {false, 1.0, 0.5, 1.0}, {true, 0.0, 0.5, 0.0}};
    for (const Fade& fade : fades) {
        depthOfField.setStrength(fade.before);
        scene.setDepthOfFieldFadeOut(fade.fadeOut);
        depthOfField.update(fade.dt);
        EXPECT_NEAR(depthOfField.getStrength(), fade.after, 1e-12) << fade.fadeOut << " " << fade.before;
    }
    // The focus is the look-at point's depth, also while the pass is off.
    brennix::scene::CameraManager& camera = scene.getCameraManager();
    for (const Vector& lookAt : {Vector(2048, 1776, 0, 1), Vector(3000, 2000, 0, 1)}) {
        camera.moveTo(lookAt, 0);
        camera.setTargetZoom(lookAt.x / 3000);
        for (int frame = 0; frame < 50; ++frame) {
            scene.update(0.05);
        }
        const float z = scene.getSceneCamera().project(camera.getLookAt()).z;
        EXPECT_FLOAT_EQ(depthOfField.getFocusDepth(), 1.0f - 1.0f / (z * 4999.0f + 1.0f) - 0.05f) << lookAt.x;
        // Handed to the filters in the depth buffer's terms: the look-at point's own depth, a
        // little farther.
        EXPECT_LT(posteffect::DepthOfField::toBufferDepth(depthOfField.getFocusDepth()), z) << lookAt.x;
        EXPECT_NEAR(posteffect::DepthOfField::toBufferDepth(depthOfField.getFocusDepth() + 0.05f), z, z * 1e-3f);
    }
    posteffect::CloudShadows& clouds = *chain.findCloudShadows();
    const float start = clouds.getOffset();
    EXPECT_GE(start, 0.0f);
    EXPECT_LT(start, 1.0f);
    clouds.update(45);
    EXPECT_NEAR(clouds.getOffset(), std::fmod(start + 0.5f, 1.0f), 1e-5f);
    for (const double dt : {89.99, 1e7, 1e12}) {
        clouds.update(dt);
        EXPECT_GE(clouds.getOffset(), 0.0f) << dt;
        EXPECT_LT(clouds.getOffset(), 1.0f) << dt;
    }
    EXPECT_EQ(clouds.getFactor(), 0.5f);

    // The passes drawn: all of them, then none of the switched ones, many times over.
    harness.build();
    scene.update(0.016);
    std::size_t framebuffers = 0;
    std::size_t pipelines = 0;
    for (int frame = 0; frame < 4; ++frame) {
        for (int flip = 0; flip < 10; ++flip) {
            setEffects(harness, flip % 2 == 0);
        }
        setEffects(harness, frame % 2 == 0);
        harness.drawFrame();
        if (frame == 0) {
            framebuffers = scene.getVideo().getFramebufferManager().getAll().size();
            pipelines = scene.getVideo().getPipelineManager().getAll().size();
        }
    }
    EXPECT_EQ(scene.getVideo().getFramebufferManager().getAll().size(), framebuffers);
    EXPECT_EQ(scene.getVideo().getPipelineManager().getAll().size(), pipelines);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The fog's values fade at one a second towards what the player shown knows; another player's
// view lowers what that player has not explored; a new controller starts from nothing. The
// mask has one quad per tile in view, none on the map's border; the camera keeps its frustum
// through the fog's render; on screen an unexplored tile is dark and one in sight clear.
TEST(PostEffectsTest, FogOfWar)
{
    GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    harness.exploreAroundStart(2, 4);
    harness.build(false);
    posteffect::FogOfWar& fog = scene.getPostEffects().getFogOfWar();
    const std::size_t tiles = world.getTileManager().getAllocatedSize();
    ASSERT_EQ(fog.getExploredFades().size(), tiles);
    ASSERT_EQ(fog.getVisibleFades().size(), tiles);
    for (std::size_t id = 0; id < tiles; ++id) {
        ASSERT_EQ(fog.getExploredFades()[id].value, 0.0f);
        ASSERT_EQ(fog.getVisibleFades()[id].value, 0.0f);
    }
    brennix::world::Player& controlled = world.getControlledPlayer();
    const brennix::world::Tile& start = *controlled.getStartTile();
    const brennix::world::Tile* seen = &start;
    const brennix::world::Tile* known = nullptr;
    const brennix::world::Tile* unknown = nullptr;
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        const std::uint32_t distance = tile->getDistance(start);
        known = known == nullptr && distance == 4 ? tile : known;
        unknown = unknown == nullptr && distance == 6 && !tile->isOnMapEdge() ? tile : unknown;
    }
    ASSERT_NE(known, nullptr);
    ASSERT_NE(unknown, nullptr);
    const auto values = [&fog](const brennix::world::Tile* tile) {
        return std::pair{fog.getVisibleFades()[tile->getID()].value, fog.getExploredFades()[tile->getID()].value};
    };

    // Nothing moves in a frame of no time; the phases drift at 0.125 a second.
    const float phase0 = fog.getPhase0();
    const float phase1 = fog.getPhase1();
    fog.update(0);
    EXPECT_EQ(values(seen), (std::pair{0.0f, 0.0f}));
    EXPECT_EQ(fog.getPhase0(), phase0);
    struct Step {
        double dt;
        std::pair<float, float> seen;
        std::pair<float, float> known;
        std::pair<float, float> unknown;
    };
    const Step steps[] = {
        {0.25, {0.25f, 0.25f}, {0.0f, 0.25f}, {0.0f, 0.0f}},
        {0.5, {0.75f, 0.75f}, {0.0f, 0.75f}, {0.0f, 0.0f}},
        {0.5, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}},
    };
    for (const Step& step : steps) {
        fog.update(step.dt);
        EXPECT_EQ(values(seen), step.seen) << step.dt;
        EXPECT_EQ(values(known), step.known) << step.dt;
        EXPECT_EQ(values(unknown), step.unknown) << step.dt;
    }
    EXPECT_FLOAT_EQ(fog.getPhase0(), phase0 + 1.25f * 0.125f);
    EXPECT_FLOAT_EQ(fog.getPhase1(), phase1 + 1.25f * 0.125f);

    // Out of sight: the visible value falls within a second, the explored one stays.
    controlled.setVisible(start, false);
    fog.update(0.5);
    EXPECT_EQ(values(seen), (std::pair{0.5f, 1.0f}));
    fog.update(0.6);
    EXPECT_EQ(values(seen), (std::pair{0.0f, 1.0f}));
    controlled.setVisible(start, true);

    // Another player's view: what it has not explored fades away, what both know stays.
    brennix::world::Player* other = nullptr;
    for (brennix::world::Player* player : world.getPlayerManager().getAll()) {
        other = other == nullptr && player != &controlled ? player : other;
    }
    ASSERT_NE(other, nullptr);
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        other->setExplored(*tile, tile == known);
        other->setVisible(*tile, false);
    }
    fog.setPlayer(other);
    EXPECT_EQ(fog.getPlayer(), other);
    fog.update(1.0);
    EXPECT_EQ(values(known), (std::pair{0.0f, 1.0f}));
    EXPECT_EQ(values(seen), (std::pair{0.0f, 0.0f}));
    fog.setPlayer(nullptr);
    fog.update(1.0);
    EXPECT_EQ(values(seen), (std::pair{1.0f, 1.0f}));
    // A hotseat controller change starts again from nothing.
    world.getListeners().send(brennix::world::ControllerChangedMessage(world));
    EXPECT_EQ(values(seen), (std::pair{0.0f, 0.0f}));
    fog.update(1.0);

    // One quad of four vertices per tile in view, none on the border; each quad reaches the
    // centres of the neighbouring columns and rows.
    scene.getCameraManager().moveTo(Vector(0, 0, 0, 1), 0);
    scene.update(0.016);
    std::set<std::pair<int, int>> centres;
    std::size_t inView = 0;
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        if (scene.getCull().isInView(tile->getID()) && !tile->isOnMapEdge()) {
            ++inView;
            centres.insert({int(tile->getPosition().x), int(tile->getPosition().y)});
        }
    }
    bool borderInView = false;
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        borderInView = borderInView || (tile->isOnMapEdge() && scene.getCull().isInView(tile->getID()));
    }
    EXPECT_TRUE(borderInView);
    const std::vector<float>& mask = fog.getMaskMesh().getVertices().getData();
    ASSERT_EQ(mask.size(), inView * 4 * 9);
    for (std::size_t quad = 0; quad < inView; ++quad) {
        const float* corner = &mask[quad * 36];
        const int x = int(corner[0] + posteffect::FogOfWar::quadHalfWidth);
        const int y = int(corner[1] + posteffect::FogOfWar::quadHalfHeight);
        EXPECT_EQ(centres.count({x, y}), 1u) << x << "," << y;
        EXPECT_EQ(corner[9 * 2] - corner[0], 512.0f);
        EXPECT_EQ(corner[9 * 2 + 1] - corner[1], 444.0f);
    }

    // On screen, with the camera at the start: the tile in sight is clear, the unexplored one
    // dark; the camera leaves the fog's render with its own frustum.
    scene.getCameraManager().moveTo(start.getPosition(), 0);
    scene.getCameraManager().setTargetZoom(1.0);
    for (int frame = 0; frame < 40; ++frame) {
        scene.update(0.05);
    }
    ferun::scene::Camera& view = scene.getSceneCamera();
    const ferun::scene::Camera::Bounds bounds = view.getFrustum();
    const ferun::core::Matrix projection = view.getProjection();
    const std::vector<std::uint8_t> pixels = harness.drawFrame();
    EXPECT_EQ(view.getFrustum().left, bounds.left);
    EXPECT_EQ(view.getFrustum().top, bounds.top);
    for (int element = 0; element < 16; ++element) {
        EXPECT_EQ(view.getProjection()[element], projection[element]);
    }
    if (const char* picture = std::getenv("BRENNIX_FOG_PICTURE")) {
        ferun::video::PNG::write(picture, pixels, Vector(320, 240, 0, 1), 32);
    }
    const Vector clear = view.project(scene.getGround().getPosition(seen->getPosition()));
    Vector dark(-1, -1, 0, 1);
    for (brennix::world::Tile* tile : world.getTileManager().getEntities()) {
        const Vector onScreen = view.project(scene.getGround().getPosition(tile->getPosition()));
        if (dark.x < 0 && tile->getDistance(start) >= 6 && onScreen.x > 20 && onScreen.x < 300 && onScreen.y > 20 &&
            onScreen.y < 220) {
            dark = onScreen;
        }
    }
    ASSERT_GE(dark.x, 0.0f);
    EXPECT_GT(brightnessAround(pixels, clear), 40.0f);
    EXPECT_LT(brightnessAround(pixels, dark), 12.0f);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

namespace {

// A window made minimised: its framebuffer measures 0 x 0 until it is restored.
class ZeroSizedDisplay : public testing::Test {
protected:
    static std::unique_ptr<ferun::video::WindowSystem> windowSystem()
    {
        auto script = std::make_shared<ferun::test::ScriptedWindowSystem::Script>();
        script->framebufferSize = std::pair{0, 0};
        return std::make_unique<ferun::test::ScriptedWindowSystem>(script);
    }

    static bool isFinite(const Vector& point)
    {
        return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z) && std::isfinite(point.w);
    }
};

} // namespace

// Frames of a display without pixels run on: the camera keeps a square picture instead of
// dividing by a height of zero, also when the display's mode changes; the fog of war leaves its
// ground area as it was (the screen shows no ground) instead of failing on an update worker; the
// camera and the mask stay finite.
TEST_F(ZeroSizedDisplay, FramesRunOnWithASquareCameraAndTheFogsGroundAreaAsItWas)
{
    GameSceneHarness harness(5, 0, nullptr, true, windowSystem());
    brennix::scene::Scene& scene = harness.get();
    ferun::video::Display& display = harness.getVideo().getDisplay();
    ASSERT_EQ(display.getFramebufferSize().x, 0.0f);
    ASSERT_EQ(display.getFramebufferSize().y, 0.0f);
    harness.exploreAroundStart(2, 4);
    harness.build();
    posteffect::FogOfWar& fog = scene.getPostEffects().getFogOfWar();
    const std::vector<float> ground = fog.getGroundMesh().getVertices().getData();
    const brennix::world::Tile& start = *harness.getWorld().getControlledPlayer().getStartTile();
    scene.getCameraManager().moveTo(start.getPosition(), 0.125);
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_NO_THROW(scene.update(0.05)) << frame;
    }
    display.getListeners().send(ferun::video::DisplayModeChangedMessage(display));
    scene.update(0.05);

    const ferun::scene::Camera::Bounds bounds = scene.getSceneCamera().getFrustum();
    EXPECT_FLOAT_EQ(bounds.left, -0.5f);
    EXPECT_FLOAT_EQ(bounds.right, 0.5f);
    EXPECT_TRUE(isFinite(scene.getSceneCamera().getPosition()));
    EXPECT_TRUE(isFinite(scene.getCameraManager().getLookAt()));
    EXPECT_EQ(fog.getGroundMesh().getVertices().getData(), ground);
    for (const float value : fog.getMaskMesh().getVertices().getData()) {
        ASSERT_TRUE(std::isfinite(value));
    }
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}
