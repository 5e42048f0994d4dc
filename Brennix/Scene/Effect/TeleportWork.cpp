#include "Brennix/Scene/Effect/TeleportWork.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <memory>
#include <utility>

namespace brennix::scene::effect {

TeleportWork::TeleportWork(const unit::UnitScene& scene, const world::Tile& tile, std::string effectName, Step step)
    : MemberWork(scene, tile), effectName(std::move(effectName)), step(step), tile(tile)
{
}

void TeleportWork::placeOnSlot(unit::Unit& member) const
{
    const ferun::core::Vector facing = member.getUnit().getFacingDirection();
    member.placeAt(tile.getPosition() + member.rotateOffset(facing), facing, 2);
}

void TeleportWork::work(unit::Unit& member)
{
    if (step == Step::Arrive) {
        placeOnSlot(member);
        return;
    }
    const std::string suffix = step == Step::Sparks ? "Sparks" : "Flash";
    // Where it will arrive, then back where it stands for the effect at its start.
    const ferun::core::Vector position = member.getPosition();
    const ferun::core::Matrix rotation = member.getRotation();
    placeOnSlot(member);
    show(member, tile, suffix);
    member.setRotation(rotation);
    member.setPosition(position);
    const std::vector<world::Tile*>& path = member.getUnit().getPath();
    if (!path.empty() && path.front() != nullptr) {
        show(member, *path.front(), suffix);
    }
}

void TeleportWork::show(unit::Unit& member, const world::Tile& where, const std::string& suffix)
{
    const world::Player& owner = member.getUnit().getPlayer();
    const world::Player* watcher = member.getUnit().getWorld().findControlledPlayer();
    if (watcher == nullptr || (!owner.isAlly(*watcher) && !watcher->isVisible(where))) {
        return;
    }
    ferun::scene::Scene& components = scene.getComponentScene();
    ferun::core::Blueprint* blueprint = EffectBlueprints::find(components, "Effects/" + effectName + suffix);
    if (blueprint == nullptr) {
        return;
    }
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&components);
    system->applyBlueprint(*blueprint);
    EffectBlueprints::runWithFrames(components, *system);
    if (ferun::core::Blueprint* emitterBlueprint =
            EffectBlueprints::find(components, "Effects/" + effectName + suffix + "Emitter")) {
        auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&components);
        emitter->applyBlueprint(*emitterBlueprint);
        emitter->clearUpdateQueues();
        member.attachToCenterBone(*emitter, true);
        system->addEmitter(std::move(emitter));
    }
    scene.addComponent(where, *system, 0, true);
    components.addToDeletionQueue(std::move(system));
    ++effects;
}

} // namespace brennix::scene::effect
