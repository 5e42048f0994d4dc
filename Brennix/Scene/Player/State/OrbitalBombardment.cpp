#include "Brennix/Scene/Player/State/OrbitalBombardment.h"

#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/Scene.h"

#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace brennix::scene::player::state {

namespace {

// The named type, the manager's fallback for a name it lacks, or null after one warning per name
// when it has none: a strike of a mod's without its weapon still shows its beam.
const world::WeaponType* findWeaponType(const world::World& world, const std::string& name)
{
    world::WeaponTypeManager& types = world.getWeaponTypeManager();
    if (const world::WeaponType* type = types.find(name)) {
        return type;
    }
    if (!types.getFallbackName().empty()) {
        return &types.get(name, true);
    }
    static std::mutex warnedMutex;
    static std::set<std::string> warned;
    const std::lock_guard<std::mutex> lock(warnedMutex);
    if (warned.insert(name).second) {
        FERUN_LOG_WARNING("Weapon type \"" + name + "\" does not exist. The strike shows no explosions.");
    }
    return nullptr;
}

} // namespace

OrbitalBombardment::OrbitalBombardment(Player& player, const world::action::Action& action)
    : OrbitalBombardment(player, action, "Effects/OrbitalBombardment", "OrbitalBombardment")
{
}

OrbitalBombardment::OrbitalBombardment(Player& player, const world::action::Action& action, std::string blueprintName,
                                       std::string weaponTypeName)
    : State(player, action), blueprintName(std::move(blueprintName)), weaponTypeName(std::move(weaponTypeName))
{
}

void OrbitalBombardment::begin()
{
    const world::Tile& target = getTargetTile();
    ferun::core::Vector above = target.getPosition();
    above.z += 1024.0f;
    placeSystem(blueprintName, target, above);
    unit::UnitScene& scene = getScene();
    if (const world::WeaponType* type = findWeaponType(scene.getWorld(), weaponTypeName)) {
        auto explosions = std::make_unique<effect::GroundExplosions>(scene, target, *type);
        std::unique_ptr<effect::GroundExplosionsEmitter> emitter =
            type->getModel() != nullptr ? std::make_unique<effect::GroundExplosionsEmitter>(scene, *type)
                                        : std::make_unique<effect::GroundExplosionsEmitter>(scene);
        emitter->setPosition(target.getPosition());
        explosions->addEmitter(std::move(emitter));
        scene.getComponentScene().addToDeletionQueue(std::move(explosions));
    }
    beginSounds();
}

} // namespace brennix::scene::player::state
