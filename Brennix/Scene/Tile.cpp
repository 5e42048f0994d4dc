#include "Brennix/Scene/Tile.h"

#include "Brennix/Scene/Scene.h"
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
    const std::lock_guard lock(layersMutex);
    layers[layer < layerCount ? layer : 0]->add(component);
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
