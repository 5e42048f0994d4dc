#include "Brennix/Scene/Tile.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"

namespace brennix::scene {

Tile::Tile(Scene& scene, world::Tile& worldTile) : ferun::scene::Container(&scene), gameScene(scene), worldTile(worldTile)
{
    for (std::unique_ptr<ferun::scene::Container>& layer : layers) {
        layer = std::make_unique<ferun::scene::Container>(&scene);
        add(*layer);
    }
}

Tile::~Tile()
{
    // Children of the layers are owned elsewhere; each layer leaves them without parent.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        layer->reset();
    }
}

void Tile::addComponent(ferun::scene::Component& component, std::uint32_t layer, bool applyAnimationSpeed)
{
    if (applyAnimationSpeed) {
        component.setTimeScale(static_cast<double>(gameScene.getWorld().getWorldParameters().animationSpeed));
    }
    // Leaving the old tile edits that tile's layer, which its own units may be editing at the
    // same time on other workers: the old tile's lock first, then this one's, never both at once.
    if (ferun::scene::Container* layerHeld = component.getParent()) {
        if (auto* old = dynamic_cast<Tile*>(layerHeld->getParent()); old != nullptr && old != this) {
            const std::lock_guard oldLock(old->layersMutex);
            component.removeFromParent();
        }
    }
    const std::lock_guard lock(layersMutex);
    layers[layer < layerCount ? layer : 0]->add(component);
}

unit::Unit* Tile::getClosestUnit(const ferun::core::Vector& point) const
{
    const world::Unit* worldUnit = worldTile.getUnit();
    if (worldUnit == nullptr) {
        return nullptr;
    }
    const unit::UnitGroup& group = gameScene.getUnitGroupManager().get(worldUnit->getID());
    unit::Unit* closest = nullptr;
    float closestDistance = 0;
    for (const std::unique_ptr<unit::Unit>& member : group.getMembers()) {
        // The member's update may move it on a queue worker meanwhile.
        const unit::Unit::Lock lock(member.get());
        if (!member->isAlive() || !member->isVisible()) {
            continue;
        }
        const ferun::core::Vector& position = member->getPosition();
        const float dx = position.x - point.x;
        const float dy = position.y - point.y;
        const float dz = position.z - point.z;
        const float distance = dx * dx + dy * dy + dz * dz;
        if (closest == nullptr || distance < closestDistance) {
            closest = member.get();
            closestDistance = distance;
        }
    }
    return closest;
}

void Tile::playSound(const std::string& name, const ferun::core::Vector& position, const ferun::core::Vector& direction,
                     float pitch, bool onlyIfVisible) const
{
    if (onlyIfVisible) {
        const world::Player* player = gameScene.getWorld().findControlledPlayer();
        if (player == nullptr || !player->isVisible(worldTile)) {
            return;
        }
    }
    ferun::audio::Audio* audio = gameScene.getAudio();
    if (audio == nullptr) {
        return;
    }
    ferun::audio::CachedSound& sound = audio->getCachedSoundManager().get(name, true);
    ferun::audio::CachedSource* source = audio->getSourceFactory().createOneShotSource("Effect", &sound);
    source->setPosition(position);
    source->setDirection(direction);
    source->setPitch(pitch);
    source->play();
}

ferun::scene::Container& Tile::getLayer(std::uint32_t layer) const
{
    FERUN_ASSERT(layer < layerCount);
    return *layers[layer];
}

} // namespace brennix::scene
