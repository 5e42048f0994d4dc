#include "Brennix/Scene/Unit/GameUnitScene.h"

#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/GroundDecal.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Scene/Camera.h"

#include <cmath>

namespace brennix::scene::unit {

GameUnitScene::GameUnitScene(Scene& scene) : scene(scene)
{
    unitGroupManager = std::make_unique<UnitGroupManager>(*this);
}

GameUnitScene::~GameUnitScene()
{
    unitGroupManager.reset();
}

ferun::scene::Scene& GameUnitScene::getComponentScene() const
{
    return scene;
}

world::World& GameUnitScene::getWorld() const
{
    return scene.getWorld();
}

float GameUnitScene::getHeight(float x, float y) const
{
    return scene.getGround().getHeight({x, y, 0.0f, 1.0f});
}

ferun::core::Vector GameUnitScene::getNormal(float x, float y) const
{
    return scene.getGround().getNormal({x, y, 0.0f, 1.0f});
}

void GameUnitScene::addComponent(const world::Tile& tile, ferun::scene::Component& component, int layer,
                                 bool copySpeed) const
{
    scene.getTiles().get(tile.getID()).addComponent(component, static_cast<std::uint32_t>(layer), copySpeed);
}

void GameUnitScene::playSound(const world::Tile& tile, const std::string& name, const ferun::core::Vector& position,
                              const ferun::core::Vector& direction, float pitch, bool onlyIfVisible) const
{
    if (onlyIfVisible) {
        const world::Player* controlled = scene.getWorld().findControlledPlayer();
        if (controlled == nullptr || !controlled->isVisible(tile)) {
            return;
        }
    }
    ferun::audio::Audio* audio = scene.getAudio();
    if (audio == nullptr) {
        return;
    }
    ferun::audio::CachedSource* source =
        audio->getSourceFactory().createOneShotSource("Effect", &audio->getCachedSoundManager().get(name, true));
    source->setPosition(position);
    source->setDirection(direction);
    source->setPitch(pitch);
    source->play();
}

void GameUnitScene::shakeCamera(const ferun::core::Vector& position, double strength) const
{
    // The effects that shake it run side by side on the update queue's workers.
    const std::lock_guard lock(shakeMutex);
    scene.getCameraManager().shake(position, strength);
}

bool GameUnitScene::isTileInView(const world::Tile& tile) const
{
    const ferun::scene::Camera& camera = scene.getSceneCamera();
    const std::lock_guard<std::mutex> lock(frustumMutex);
    if (!frustumKnown || !(camera.getViewProjection() == frustumViewProjection)) {
        frustum.update(camera);
        frustumViewProjection = camera.getViewProjection();
        frustumKnown = true;
    }
    // The margin keeps tiles whose centre lies just outside the view but whose content reaches
    // into it; the test stops at the first plane that rejects the tile.
    const ferun::core::Vector& position = tile.getPosition();
    const auto& centers = frustum.getCenters();
    const auto& normals = frustum.getNormals();
    for (std::size_t plane = 0; plane < centers.size() && plane < normals.size(); ++plane) {
        const ferun::core::Vector& normal = normals[plane];
        const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        if (length <= 0.0f) {
            continue;
        }
        const ferun::core::Vector offset(position.x - centers[plane].x, position.y - centers[plane].y,
                                         position.z - centers[plane].z, 0.0f);
        if (offset.dot(normal) / length > 256.0f) {
            return false;
        }
    }
    return true;
}

bool GameUnitScene::isBuildingPortrait() const
{
    const Portrait* portrait = scene.getPortrait();
    return portrait != nullptr && portrait->isCreatingUnit();
}

ferun::scene::View* GameUnitScene::getPortraitView() const
{
    return scene.getPortrait();
}

void GameUnitScene::refreshPortraitWeapons(const world::Unit& unit) const
{
    const Portrait* portrait = scene.getPortrait();
    Unit* shown = portrait != nullptr ? portrait->getUnit() : nullptr;
    if (shown != nullptr && &shown->getUnit() == &unit) {
        shown->refreshWeapons();
    }
}

std::unique_ptr<ferun::scene::Component> GameUnitScene::createGroundDecal(const std::string& material,
                                                                          const ferun::core::Vector& position,
                                                                          float scale) const
{
    return std::make_unique<feature::GroundDecal>(scene, scene.getFeatureManager().getMaterial(material), position, scale,
                                                  false);
}

} // namespace brennix::scene::unit
