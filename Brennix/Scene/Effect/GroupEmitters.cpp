#include "Brennix/Scene/Effect/GroupEmitters.h"

#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <memory>
#include <utility>

namespace brennix::scene::effect {

GroupEmitters::GroupEmitters(const unit::UnitScene& scene, const world::Tile& tile, ferun::core::Blueprint* blueprint,
                             ferun::core::Blueprint* emitterBlueprint, std::vector<std::uint32_t> unitIDs, bool upward)
    : ferun::scene::SimpleParticleSystem(&scene.getComponentScene()),
      emitterBlueprint(emitterBlueprint),
      scene(scene),
      unitIDs(std::move(unitIDs)),
      upward(upward)
{
    if (blueprint != nullptr) {
        applyBlueprint(*blueprint);
    }
    clearUpdateQueues();
    addUpdateQueue(scene.getComponentScene().getUpdateQueueManager().get("Serial"));
    scene.addComponent(tile, *this, 3, true);
}

void GroupEmitters::update(double frameTime)
{
    if (!attached) {
        attached = true;
        attach();
    }
    ferun::scene::SimpleParticleSystem::update(frameTime);
}

bool GroupEmitters::isDeletable() const
{
    return attached && ferun::scene::SimpleParticleSystem::isDeletable();
}

void GroupEmitters::attach()
{
    if (emitterBlueprint == nullptr) {
        return;
    }
    ferun::scene::Scene& components = scene.getComponentScene();
    for (const std::uint32_t id : unitIDs) {
        // The unit may have died and gone since the state began.
        const unit::UnitGroup* group = scene.getUnitGroupManager().find(id);
        if (group == nullptr) {
            continue;
        }
        for (const std::unique_ptr<unit::Unit>& member : group->getMembers()) {
            const unit::Unit::Lock lock(member.get());
            auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&components);
            emitter->applyBlueprint(*emitterBlueprint);
            emitter->clearUpdateQueues();
            if (upward) {
                emitter->lookAt({0.0f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f});
            }
            try {
                member->attachToCenterBone(*emitter, true);
            } catch (const std::exception& error) {
                // A member without a centre to emit from goes unmarked; the others do not.
                FERUN_LOG_WARNING("Effect on " + member->getUnit().getName() + " left out: " + error.what());
                continue;
            }
            addEmitter(std::move(emitter));
        }
    }
    // A kept system whose state ended before this turn stays off.
    if (!isEnabled()) {
        setEnabled(false);
    }
}

} // namespace brennix::scene::effect
