#include "Brennix/Scene/Unit/GameUnitScene.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"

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

bool GameUnitScene::isTileInView(const world::Tile& tile) const
{
    // The scene culls no tile yet: every tile counts as in view.
    static_cast<void>(tile);
    return true;
}

} // namespace brennix::scene::unit
