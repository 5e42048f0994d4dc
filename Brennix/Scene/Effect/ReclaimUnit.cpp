#include "Brennix/Scene/Effect/ReclaimUnit.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Scene/Scene.h"

#include <string>

namespace brennix::scene::effect {

namespace {

// The system of the blueprint with one emitter on the ground at the tile's centre, in the tile's
// top layer; none when the data lacks either blueprint.
template <typename System>
std::unique_ptr<System> makeSystem(const unit::UnitScene& scene, const world::Tile& tile, const std::string& name)
{
    ferun::scene::Scene& components = scene.getComponentScene();
    ferun::core::Blueprint* blueprint = EffectBlueprints::find(components, name);
    ferun::core::Blueprint* emitterBlueprint = EffectBlueprints::find(components, name + "Emitter");
    if (blueprint == nullptr || emitterBlueprint == nullptr) {
        return nullptr;
    }
    auto system = std::make_unique<System>(&components);
    system->applyBlueprint(*blueprint);
    EffectBlueprints::runWithFrames(components, *system);
    auto emitter = std::make_unique<GroundExplosionsEmitter>(scene);
    emitter->applyBlueprint(*emitterBlueprint);
    emitter->setPosition(tile.getPosition());
    system->addEmitter(std::move(emitter));
    scene.addComponent(tile, *system, 3, false);
    return system;
}

} // namespace

ReclaimUnit::ReclaimUnit(const unit::UnitScene& scene, const world::Tile& tile)
    : ferun::scene::Component(&scene.getComponentScene()),
      smoke(makeSystem<ferun::scene::SimpleParticleSystem>(scene, tile, "Effects/LavaSmoke")),
      explosions(makeSystem<ferun::scene::AnimatedParticleSystem>(scene, tile, "Effects/AcidExplosions"))
{
}

ReclaimUnit::~ReclaimUnit() = default;

bool ReclaimUnit::isDeletable() const
{
    return (smoke == nullptr || smoke->isDeletable()) && (explosions == nullptr || explosions->isDeletable());
}

} // namespace brennix::scene::effect
