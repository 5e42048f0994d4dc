#include "Brennix/Scene/Effect/Cast.h"

#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <memory>

namespace brennix::scene::effect {

namespace {

std::uint32_t getUnitID(const world::Tile& tile)
{
    FERUN_ASSERT_MSG(tile.getUnit(), tile.getCoordinatesText());
    return tile.getUnit()->getID();
}

} // namespace

Cast::Cast(const unit::UnitScene& scene, const world::Tile& tile, ferun::core::Blueprint* blueprint,
           ferun::core::Blueprint* emitterBlueprint, ferun::core::Blueprint* secondaryBlueprint,
           ferun::core::Blueprint* secondaryEmitterBlueprint)
    : ferun::scene::Container(&scene.getComponentScene()),
      blueprint(blueprint),
      emitterBlueprint(emitterBlueprint),
      scene(scene),
      secondaryBlueprint(secondaryBlueprint),
      secondaryEmitterBlueprint(secondaryEmitterBlueprint),
      unitID(getUnitID(tile))
{
    FERUN_ASSERT(!secondaryBlueprint || secondaryEmitterBlueprint);
    clearUpdateQueues();
    addUpdateQueue(scene.getComponentScene().getUpdateQueueManager().get("Serial"));
    scene.addComponent(tile, *this, 3, false);
}

void Cast::update(double frameTime)
{
    static_cast<void>(frameTime);
    if (done) {
        return;
    }
    done = true;
    // The unit may have died and gone since the cast began.
    unit::UnitGroup* group = scene.getUnitGroupManager().find(unitID);
    if (group == nullptr) {
        return;
    }
    for (const std::unique_ptr<unit::Unit>& member : group->getMembers()) {
        const unit::Unit::Lock lock(member.get());
        try {
            show(*member, blueprint, emitterBlueprint);
            if (secondaryBlueprint != nullptr) {
                show(*member, secondaryBlueprint, secondaryEmitterBlueprint);
            }
        } catch (const std::exception& error) {
            // A member without a centre to emit from shows no cast; the others still do.
            FERUN_LOG_WARNING("Cast effect on " + member->getUnit().getName() + " left out: " + error.what());
        }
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
    particles->addEmitter(std::move(sphere));
    member.add(*particles);
    components.addToDeletionQueue(std::move(particles));
    ++systems;
}

} // namespace brennix::scene::effect
