#include "Brennix/Scene/Scene.h"

#include "Brennix/Scene/BuildingEffects.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/CityEffects.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/DecalsManager.h"
#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/Factory.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Groundmap.h"
#include "Brennix/Scene/Heightmap.h"
#include "Brennix/Scene/Minimap.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Player/PlayerManager.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/PostEffect/DepthOfField.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/RenderQueue/RenderQueue.h"
#include "Brennix/Scene/RenderQueue/RenderQueueTable.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/GameUnitScene.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/WallsManager.h"
#include "Brennix/Scene/Water.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Box.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/PointLight.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <system_error>
#include <utility>
#include <vector>

namespace brennix::scene {

using ferun::core::logger;
using ferun::core::Vector;

Scene::Scene(ferun::video::Video& video, ferun::audio::Audio* audio, world::World& world)
    : ferun::scene::Scene(video, audio), world(world)
{
    // The scene is made before the data loads: what the data does not hold yet stays null.
    displayBuffer = video.getTextureManager().find("DisplayBuffer");
    getRenderQueueManager().multiThreaded = getCore().getConfiguration().getBool("Video/MultiThreadedRendering");
    setFactory(std::make_unique<Factory>(*this));
    tiles = std::make_unique<ferun::core::EntityManager<Tile>>();
    world.getListeners().add(*this);
    video.getDisplay().getListeners().add(*this);
}

Scene::~Scene()
{
    stopBuild();
    environment.reset();
    water.reset();
    wallsManager.reset();
    decalsManager.reset();
    // The parts go before the engine scene, the overlays, the units and then the tiles first so
    // that no model hangs under a freed one.
    overlay.reset();
    postEffects.reset();
    portrait.reset();
    minimap.reset();
    features.reset();
    cityEffects.reset();
    buildingEffects.reset();
    players.reset();
    units.reset();
    tiles.reset();
    shadowMap.reset();
    light.reset();
    screenProjection.reset();
    heightmap.reset();
    groundmap.reset();
    ground.reset();
    cull.reset();
    cameraManager.reset();
    camera.reset();
    setCamera(nullptr);
    setLight(nullptr);
    setShadowMap(nullptr);
    world::WorldListener::clearFromListeners();
    ferun::video::DisplayListener::clearFromListeners();
}

ferun::core::EntityManager<Tile>& Scene::getTiles() const { return *tiles; }

posteffect::PostEffects& Scene::getPostEffects() const
{
    FERUN_ASSERT(postEffects);
    return *postEffects;
}

overlay::Overlay& Scene::getOverlay() const
{
    FERUN_ASSERT(overlay);
    return *overlay;
}

void Scene::deserializeNode(const Node& node) { ferun::scene::Component::deserializeNode(node); }

void Scene::setup()
{
    // The engine scene made the update queues "Serial" and "Parallel0" to "Parallel4" in that
    // order when it was constructed; their workers already run.
    ferun::core::UpdateQueueManager& updateQueues = getUpdateQueueManager();
    for (const std::string& name : getUpdateQueueNames()) {
        updateQueues.get(name);
    }

    camera = std::make_unique<ferun::scene::Camera>(this);
    setCamera(camera.get());
    camera->setPerspective(true);
    setFrustum();

    cameraManager = std::make_unique<CameraManager>(*this);
    add(*cameraManager);
    // After the camera manager in the same one-thread queue: it sees the camera of this frame.
    cull = std::make_unique<Cull>(*this);
    add(*cull);

    light = std::make_unique<ferun::scene::PointLight>(this, Vector(0, 0, 0, 1));
    add(*light);
    light->setAmbient(Vector(0.25f, 0.25f, 0.25f, 1));
    light->setDiffuse(Vector(0.75f, 0.75f, 0.75f, 1));
    light->setCamera(camera.get());
    light->addUpdateQueue(updateQueues.get("Parallel1"));
    setLight(light.get());

    screenProjection = std::make_unique<ScreenProjection>(*this);
    heightmap = std::make_unique<Heightmap>(*this);
    groundmap = std::make_unique<Groundmap>(*this);

    ferun::video::RenderQueueManager& renderQueues = getRenderQueueManager();
    for (std::unique_ptr<renderqueue::RenderQueue>& queue : renderqueue::createRenderQueues(*this)) {
        renderQueues.add(std::move(queue));
    }

    ferun::video::Video& video = getVideo();
    shadowMap = std::make_unique<ferun::scene::ShadowMap>(this);
    add(*shadowMap);
    shadowMap->setColorFramebuffer(&video.getFramebufferManager().get("ShadowMapColor", true));
    shadowMap->setDepthFramebuffer(&video.getFramebufferManager().get("ShadowMapDepth", true));
    shadowMap->setSceneCamera(camera.get());
    shadowMap->addUpdateQueue(updateQueues.get("Parallel1"));
    setShadowMap(shadowMap.get());

    ground = std::make_unique<Ground>(*this);
    features = std::make_unique<feature::FeatureManager>(*this);
    units = std::make_unique<unit::GameUnitScene>(*this);
    players = std::make_unique<player::PlayerManager>(*units);
    buildingEffects = std::make_unique<BuildingEffects>(*units);
    cityEffects = std::make_unique<CityEffects>(*units);
    decalsManager = std::make_unique<DecalsManager>(*this);
    wallsManager = std::make_unique<WallsManager>(*this);
    overlay = std::make_unique<overlay::Overlay>(*this);
    add(*overlay);
    overlay->applySettings();
    portrait = std::make_unique<Portrait>(*this);
    add(*portrait);
    water = std::make_unique<Water>(*this);
    add(*water);
    environment = std::make_unique<Environment>(*this);
    add(*environment);
    environment->applySettings();
    postEffects = std::make_unique<posteffect::PostEffects>(*this);
    add(*postEffects);
    postEffects->applySettings();
    portrait->getPostEffects().applySettings();
    minimap = std::make_unique<Minimap>(*this);
    add(*minimap);

    setBlueprint(&getBlueprintManager().get("Scene", true));
    setShadowQuality(getCore().getConfiguration().getUnsignedInt("Video/ShadowQuality"), false);
}

Vector Scene::getShadowSize(unsigned int quality)
{
    switch (quality) {
    case 0:
        return {1024, 1024, 0, 1};
    case 2:
        return {4096, 4096, 0, 1};
    default:
        return {2048, 2048, 0, 1};
    }
}

void Scene::setShadowQuality(unsigned int quality, bool rebuild)
{
    const Vector size = getShadowSize(quality);
    ferun::video::TextureManager& textures = getVideo().getTextureManager();
    ferun::video::Texture& color = textures.get("ShadowMapColor", true);
    ferun::video::Texture& depth = textures.get("ShadowMapDepth", true);
    color.setSize(size);
    depth.setSize(size);
    // The portrait's casters draw into its corner of the shared textures, as far as its shadow
    // map's scale reaches (the map's own covers them whole).
    if (portrait != nullptr && portrait->getShadowMap() != nullptr) {
        const Vector& scale = portrait->getShadowMap()->getSize();
        const ferun::core::Box region(Vector(0, 0, 0, 1), Vector(size.x * scale.x, size.y * scale.y, 0, 1));
        for (const char* name : {"PortraitAnimatedModelOccluders", "PortraitTransparentAnimatedModelOccluders",
                                 "PortraitSimpleModelOccluders"}) {
            getRenderQueueManager().get(name).area = region;
        }
    }
    ferun::video::Texture* buffer = textures.find("ShadowMapBuffer");
    if (buffer != nullptr) {
        buffer->setSize(size);
    }
    if (!rebuild) {
        return;
    }
    ferun::video::Renderer& renderer = getVideo().getRenderer();
    renderer.submitFrame();
    renderer.waitForDeviceToIdle();
    if (buffer != nullptr) {
        buffer->release();
        buffer->build();
    }
    for (ferun::video::Framebuffer* framebuffer : {shadowMap->getColorFramebuffer(), shadowMap->getDepthFramebuffer()}) {
        framebuffer->release();
    }
    color.release();
    depth.release();
    shadowMap->build();
}

void Scene::setFrustum()
{
    const ferun::video::Display::Resolution& display = getVideo().getDisplay().getFramebufferSize();
    // A minimised window reports 0 x 0: keep a square picture rather than divide by zero.
    const float aspect = display.x > 0 && display.y > 0 ? display.x / display.y : 1.0f;
    ferun::scene::Camera::Bounds bounds;
    bounds.left = -aspect / 2;
    bounds.right = aspect / 2;
    bounds.bottom = -0.5f;
    bounds.top = 0.5f;
    bounds.near = 1;
    bounds.far = 5000;
    camera->setFrustum(bounds);
}

void Scene::buildAsync()
{
    FERUN_ASSERT_MSG(!buildThread.joinable(), "the previous build is joined first");
    FERUN_ASSERT_MSG(ground != nullptr, "the scene is set up first");
    built.store(false);
    buildAborted.store(false);
    try {
        buildThread = std::thread([this] { build(); });
    } catch (const std::system_error&) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "The scene's build thread could not be started.");
    }
}

void Scene::joinBuild()
{
    if (buildThread.joinable()) {
        buildThread.join();
    }
}

void Scene::abortBuild() { buildAborted.store(true); }

void Scene::stopBuild()
{
    abortBuild();
    if (buildThread.joinable() && buildThread.get_id() != std::this_thread::get_id()) {
        buildThread.join();
    }
}

void Scene::build()
{
    // Checked between the steps: a step reads the world's tiles without its lock, so whoever
    // empties the world stops the build and joins it first (stopBuild).
    if (buildAborted.load()) {
        return;
    }
    logger.log("Building scene ...");
    buildTiles();
    if (buildAborted.load()) {
        return;
    }
    heightmap->build();
    if (buildAborted.load()) {
        return;
    }
    ground->build();
    if (buildAborted.load()) {
        return;
    }
    groundmap->build();
    if (buildAborted.load()) {
        return;
    }
    minimap->buildBackground();
    if (buildAborted.load()) {
        return;
    }
    // Every tile unexplored at first, fading to what the player knows.
    getPostEffects().getFogOfWar().build();
    if (buildAborted.load()) {
        return;
    }
    logger.log("Building models ...");
    world.sendCreationMessages();
    if (buildAborted.load()) {
        return;
    }
    environment->buildWeather();
    if (buildAborted.load()) {
        return;
    }
    cameraManager->focusStartTile();
    logger.log("Scene built.");
    built.store(true);
}

void Scene::buildTiles()
{
    // The world announces its features and units again after the tiles: those of an earlier
    // build go.
    if (features) {
        features->clear();
    }
    if (units) {
        units->getUnitGroupManager().clear();
    }
    // What hangs on the old tiles goes with them; the world announces its tiles again.
    if (overlay) {
        overlay->clearTiles();
    }
    for (Tile* tile : tiles->getAll()) {
        tiles->remove(tile->getID());
    }
    for (world::Tile* worldTile : world.getTileManager().getEntities()) {
        if (buildAborted.load()) {
            return;
        }
        auto tile = std::make_unique<Tile>(*this, *worldTile);
        Tile* added = tiles->add(std::move(tile), worldTile->getID());
        add(*added);
    }
}

void Scene::applySettings()
{
    if (environment) {
        environment->applySettings();
    }
    if (overlay) {
        overlay->applySettings();
    }
    if (postEffects) {
        postEffects->applySettings();
    }
    if (portrait) {
        portrait->getPostEffects().applySettings();
    }
}

void Scene::setDepthOfFieldFadeOut(bool fadeOut) { getPostEffects().getDepthOfField().setFadeOut(fadeOut); }

void Scene::rebuild()
{
    getVideo().getRenderer().waitForDeviceToIdle();
    heightmap->build();
    ground->build();
    groundmap->build();
    minimap->buildBackground();
    environment->buildWeather();
}

void Scene::update(double frameTime)
{
    ferun::scene::Scene::update(frameTime);
    // The overlay requests of the units' states reach the main thread once the queues ran.
    if (units) {
        units->getUnitGroupManager().sendOverlayUpdates();
    }
}

feature::FeatureManager& Scene::getFeatureManager() const
{
    FERUN_ASSERT(features);
    return *features;
}

unit::UnitGroupManager& Scene::getUnitGroupManager() const
{
    FERUN_ASSERT(units);
    return units->getUnitGroupManager();
}

unit::UnitScene& Scene::getUnitScene() const
{
    FERUN_ASSERT(units);
    return *units;
}

player::PlayerManager& Scene::getPlayerManager() const
{
    FERUN_ASSERT(players);
    return *players;
}

void Scene::render(ferun::video::CommandBuffer& commandBuffer)
{
    FERUN_ASSERT_MSG(commandBuffer.getLevel() == ferun::video::CommandBuffer::primaryLevel,
                     "A scene is drawn into a primary command buffer.");
    ferun::video::RenderQueueManager& renderQueues = getRenderQueueManager();
    // What was put into a queue before the frame's walk (the game GUI into "GUI") is drawn after
    // the scene's own items of that queue: the walk starts every queue empty.
    std::vector<std::pair<ferun::video::RenderQueue*, std::vector<ferun::video::Renderable*>>> early;
    for (const std::unique_ptr<ferun::video::RenderQueue>& queue : renderQueues.getQueues()) {
        queue->markUsed();
        if (!queue->items.empty()) {
            early.emplace_back(queue.get(), std::exchange(queue->items, {}));
        }
    }
    ferun::scene::Scene::render();
    for (auto& [queue, items] : early) {
        queue->items.insert(queue->items.end(), items.begin(), items.end());
    }
    renderQueues.render(static_cast<ferun::video::PrimaryCommandBuffer&>(commandBuffer));
}

void Scene::renderPortrait(ferun::video::CommandBuffer& commandBuffer)
{
    FERUN_ASSERT(portrait);
    ferun::video::RenderQueueManager& queues = getRenderQueueManager();
    for (const std::unique_ptr<ferun::video::RenderQueue>& queue : queues.getQueues()) {
        queue->markUsed();
    }
    portrait->render();
    const bool multiThreaded = queues.multiThreaded;
    queues.multiThreaded = false;
    queues.render(static_cast<ferun::video::PrimaryCommandBuffer&>(commandBuffer));
    queues.multiThreaded = multiThreaded;
}

void Scene::updatePortrait(double frameTime)
{
    FERUN_ASSERT(portrait);
    portrait->enqueueUpdate();
    getUpdateQueueManager().run(frameTime);
}

void Scene::onMessage(const world::WorldDestroyedMessage&)
{
    // Features go without a message of their own as well.
    if (features) {
        features->clear();
    }
    // The world's units go without a message of their own: their groups go with them.
    if (units) {
        units->getUnitGroupManager().clear();
    }
    // The players stay, but the tiles their visuals stood on are gone.
    if (players) {
        players->clearVisuals();
    }
    // The overlays' tiles point at world tiles that are gone.
    if (overlay) {
        overlay->clearTiles();
    }
    // So does the portrait's unit, which the next selection would replace anyway.
    if (portrait) {
        portrait->setActor(nullptr);
    }
    clearDeletionQueue();
}

void Scene::onMessage(const ferun::video::DisplayModeChangedMessage&)
{
    if (camera) {
        setFrustum();
    }
    // A key or the cursor at an edge may be lost with the old window: scrolling stops.
    if (cameraManager) {
        cameraManager->clearScrollInputs();
    }
}

} // namespace brennix::scene
