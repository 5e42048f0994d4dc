#include "Brennix/Scene/Effect/Cast.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"

#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <memory>

namespace brennix::scene::effect {

Cast::Cast(const unit::UnitScene& scene, const world::Tile& tile, ferun::core::Blueprint* blueprint,
           ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondaryBlueprint,
           ferun::core::Blueprint* secondaryEmitterBlueprint)
    : MemberWork(scene, tile),
      blueprint(blueprint),
      emitterBlueprint(emitterBlueprint),
      secondaryBlueprint(secondaryBlueprint),
      secondaryEmitterBlueprint(secondaryEmitterBlueprint)
{
    FERUN_ASSERT(!secondaryBlueprint || secondaryEmitterBlueprint);
}

void Cast::work(unit::Unit& member)
{
    show(member, blueprint, emitterBlueprint);
    if (secondaryBlueprint != nullptr) {
        show(member, secondaryBlueprint, secondaryEmitterBlueprint);
    }
}

void Cast::show(unit::Unit& member, ferun::core::Blueprint* system, ferun::core::Blueprint* emitter)
{
    if (system == nullptr || emitter == nullptr) {
        return;
    }
    ferun::scene::Scene& components = scene.getComponentScene();
    auto sphere = std::make_unique<ferun::scene::SphereParticleEmitter>(&components);
    sphere->applyBlueprint(*emitter);
    sphere->clearUpdateQueues();
    member.attachToCenterBone(*sphere, false);
    auto particles = std::make_unique<ferun::scene::SimpleParticleSystem>(&components);
    particles->applyBlueprint(*system);
    EffectBlueprints::runWithFrames(components, *particles);
    particles->addEmitter(std::move(sphere));
    member.add(*particles);
    components.addToDeletionQueue(std::move(particles));
    ++systems;
}

} // namespace brennix::scene::effect
