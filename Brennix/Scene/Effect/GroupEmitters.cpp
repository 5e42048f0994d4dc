#include "Brennix/Scene/Effect/GroupEmitters.h"

#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <memory>
#include <utility>

namespace brennix::scene::effect {

GroupEmitters::GroupEmitters(const unit::UnitScene& scene, const world::Tile& tile, ferun::core::Blueprint* blueprint,
                             ferun::core::Blueprint* emitterBlueprint, std::vector<std::uint32_t> unitIDs, bool upward,
                             Placement placement)
    : ferun::scene::SimpleParticleSystem(&scene.getComponentScene()),
      emitterBlueprint(emitterBlueprint),
      placement(placement),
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

std::unique_ptr<ferun::scene::ParticleEmitter> GroupEmitters::makeEmitter(const unit::Unit& member) const
{
    ferun::scene::Scene& components = scene.getComponentScene();
    if (placement == Placement::Box) {
        auto box = std::make_unique<ferun::scene::BoxParticleEmitter>(&components);
        box->applyBlueprint(*emitterBlueprint);
        box->clearUpdateQueues();
        if (upward) {
            box->lookAt({0.0f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f});
        }
        ferun::core::Vector centre = member.getBoundingCentre();
        centre.z *= 0.67f;
        ferun::core::Vector position = member.getWorldPosition() + centre;
        position.w = 1.0f;
        box->setPosition(position);
        const float factor = member.getSizeFactor();
        for (const bool minimum : {true, false}) {
            ferun::core::Vector size = minimum ? box->getParticleSizeMin() : box->getParticleSizeMax();
            size.x *= factor;
            size.y *= factor;
            size.z *= factor;
            if (minimum) {
                box->setParticleSizeMin(size);
            } else {
                box->setParticleSizeMax(size);
            }
        }
        return box;
    }
    auto sphere = std::make_unique<ferun::scene::SphereParticleEmitter>(&components);
    sphere->applyBlueprint(*emitterBlueprint);
    sphere->clearUpdateQueues();
    if (upward) {
        sphere->lookAt({0.0f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f});
    }
    member.attachToCenterBone(*sphere, true);
    if (placement == Placement::Feet) {
        ferun::core::Vector feet = member.getWorldPosition();
        feet.w = 1.0f;
        sphere->setPosition(feet);
    }
    return sphere;
}

void GroupEmitters::attach()
{
    if (emitterBlueprint == nullptr) {
        return;
    }
    for (const std::uint32_t id : unitIDs) {
        // The unit may have died and gone since the state began.
        const unit::UnitGroup* group = scene.getUnitGroupManager().find(id);
        if (group == nullptr) {
            continue;
        }
        for (const std::unique_ptr<unit::Unit>& member : group->getMembers()) {
            const unit::Unit::Lock lock(member.get());
            try {
                addEmitter(makeEmitter(*member));
            } catch (const std::exception& error) {
                // A member without a centre to emit from goes unmarked; the others do not.
                FERUN_LOG_WARNING("Effect on " + member->getUnit().getName() + " left out: " + error.what());
            }
        }
    }
    // A kept system whose state ended before this turn stays off.
    if (!isEnabled()) {
        setEnabled(false);
    }
}

} // namespace brennix::scene::effect
