#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/DisplayListener.h"

#include <atomic>
#include <memory>
#include <thread>

namespace ferun::scene {
class Camera;
class PointLight;
class ShadowMap;
} // namespace ferun::scene
namespace ferun::video {
class Texture;
}
namespace brennix::world {
class World;
}

namespace brennix::scene {

class BuildingEffects;
class CameraManager;
class CityEffects;
class Cull;
class DecalsManager;
class Environment;
class Ground;
class Groundmap;
class Heightmap;
class Minimap;
class Portrait;
class ScreenProjection;
class Tile;
class WallsManager;
class Water;
namespace feature {
class FeatureManager;
}
namespace overlay {
class Overlay;
}
namespace player {
class PlayerManager;
}
namespace posteffect {
class PostEffects;
}
namespace unit {
class GameUnitScene;
class UnitGroupManager;
class UnitScene;
} // namespace unit

// The game's 3-D scene, root of everything drawn for the map. Set up once after the data has
// loaded (camera, light, shadow map, the render queues in their fixed order, the terrain's
// parts), then built for each game on a thread of its own while the load screen is shown: one
// scene tile per world tile, the heightmap, the ground and its groundmaps, the minimap's
// terrain, then the world's creation messages, through which the scene's listeners make their
// models.
class Scene : public ferun::scene::Scene, public world::WorldListener, public ferun::video::DisplayListener {
public:
    Scene(ferun::video::Video& video, ferun::audio::Audio* audio, world::World& world);
    // Stops a build in progress after its current step and joins it first.
    ~Scene() override;

    void deserializeNode(const Node& node) override;

    // Creates every part of the scene; once, after the data has loaded.
    void setup();
    bool isSetUp() const { return cameraManager != nullptr; }
    // Starts building on a thread of its own; the previous build thread must have been joined.
    void buildAsync();
    // The build thread has finished its last step.
    bool isBuilt() const { return built.load(); }
    // Joins the build thread, if one was started and not joined yet.
    void joinBuild();
    // Asks a build in progress to stop after its current step; built stays unset. Returns at
    // once: joinBuild waits for it.
    void abortBuild();
    // Aborts a build in progress and joins its thread, as before the world it reads is emptied.
    // On the build thread itself (a listener of the creation messages) it only aborts.
    void stopBuild();
    bool isBuilding() const { return buildThread.joinable(); }
    // A stop was asked of the build (and not yet undone by the next buildAsync).
    bool isBuildAborted() const { return buildAborted.load(); }
    // The terrain again on the calling thread (tiles, models and camera stay), after the device
    // is idle.
    void rebuild();
    // The video settings again: the environment's, the overlays' and the map's post effects'.
    void applySettings();
    // The map's depth of field fades out (true) or in (false); asserts "depthOfField" without one.
    void setDepthOfFieldFadeOut(bool fadeOut);
    // Shadow textures of the quality's size; with rebuild set, rebuilt once the device is idle.
    void setShadowQuality(unsigned int quality, bool rebuild);
    // 0: 1024, 1: 2048, 2: 4096 texels a side; any other quality 2048.
    static ferun::core::Vector getShadowSize(unsigned int quality);

    void update(double frameTime) override;
    // Marks the queues' materials used (their textures upload before any pass), then draws.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    using ferun::scene::Scene::render;

    void onMessage(const world::WorldDestroyedMessage& message) override;
    void onMessage(const ferun::video::DisplayModeChangedMessage& message) override;
    using world::WorldListener::onMessage;
    using ferun::video::DisplayListener::onMessage;

    ferun::scene::Camera& getSceneCamera() const { return *camera; }
    CameraManager& getCameraManager() const { return *cameraManager; }
    Cull& getCull() const { return *cull; }
    Ground& getGround() const { return *ground; }
    Groundmap& getGroundmap() const { return *groundmap; }
    Heightmap& getHeightmap() const { return *heightmap; }
    ferun::scene::PointLight& getSceneLight() const { return *light; }
    ScreenProjection& getScreenProjection() const { return *screenProjection; }
    ferun::scene::ShadowMap& getSceneShadowMap() const { return *shadowMap; }
    ferun::core::EntityManager<Tile>& getTiles() const;
    // The overlays over the map; asserts that the scene is set up.
    overlay::Overlay& getOverlay() const;
    world::World& getWorld() const { return world; }
    unit::UnitGroupManager& getUnitGroupManager() const;
    // The scene as the units and the effects of weapons see it; asserts that the scene is set up.
    unit::UnitScene& getUnitScene() const;
    player::PlayerManager& getPlayerManager() const;
    // The map's features; asserts that the scene is set up.
    feature::FeatureManager& getFeatureManager() const;
    // Null before set-up.
    Portrait* getPortrait() const { return portrait.get(); }
    Water* getWater() const { return water.get(); }
    Environment* getEnvironment() const { return environment.get(); }
    DecalsManager* getDecalsManager() const { return decalsManager.get(); }
    WallsManager* getWallsManager() const { return wallsManager.get(); }
    // The map's post-effect chain; asserts that the scene is set up.
    posteffect::PostEffects& getPostEffects() const;
    // Null before set-up.
    Minimap* getMinimap() const { return minimap.get(); }
    // The portrait's queues only, recorded on the calling thread into the frame's command buffer.
    void renderPortrait(ferun::video::CommandBuffer& commandBuffer);
    // The portrait and its parts advanced by the frame time.
    void updatePortrait(double frameTime);

private:
    // The build thread's body; returns early once buildAborted is set.
    void build();
    void buildTiles();
    // The camera's frustum for the display's aspect (1 for a minimised, 0 x 0 display).
    void setFrustum();

    std::atomic<bool> built{false};
    std::thread buildThread;
    std::unique_ptr<BuildingEffects> buildingEffects;
    std::unique_ptr<ferun::scene::Camera> camera;
    std::unique_ptr<CityEffects> cityEffects;
    std::unique_ptr<CameraManager> cameraManager;
    std::unique_ptr<Cull> cull;
    std::unique_ptr<DecalsManager> decalsManager;
    ferun::video::Texture* displayBuffer = nullptr;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Ground> ground;
    std::unique_ptr<feature::FeatureManager> features;
    std::unique_ptr<Groundmap> groundmap;
    std::unique_ptr<Heightmap> heightmap;
    std::unique_ptr<Minimap> minimap;
    std::unique_ptr<Portrait> portrait;
    std::unique_ptr<posteffect::PostEffects> postEffects;
    std::unique_ptr<overlay::Overlay> overlay;
    std::unique_ptr<player::PlayerManager> players;
    std::unique_ptr<ScreenProjection> screenProjection;
    std::unique_ptr<ferun::scene::PointLight> light;
    std::atomic<bool> buildAborted{false};
    std::unique_ptr<ferun::scene::ShadowMap> shadowMap;
    std::unique_ptr<ferun::core::EntityManager<Tile>> tiles;
    std::unique_ptr<unit::GameUnitScene> units;
    std::unique_ptr<WallsManager> wallsManager;
    std::unique_ptr<Water> water;
    world::World& world;
};

} // namespace brennix::scene
