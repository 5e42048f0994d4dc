#include "Brennix/World/Quest/Objective/Story/KillCampWithCarvossitCrown.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"

namespace brennix::world::quest::objective {

namespace {

const char* const guardianToken = "Morthavelsir";

} // namespace

void KillCampWithCarvossitCrown::start()
{
    KillCamp::start();
    World& world = getWorld();
    Player& neutral = world.getPlayerManager().getNeutral();
    UnitSpecification guardian(world.getUnitTypeManager().get("EclipseHalvorenites/Morthavelsir", true));
    guardian.setRanks(9, 9);
    guardian.setToken(guardianToken);
    UnitSpecifications specifications(world);
    specifications.add(guardian);
    UnitSpawner spawner(neutral, specifications);
    spawner.questPlayer = &getPlayer();
    spawner.tokenPrefix = getPlayer().getToken();
    std::vector<Unit*> spawnedUnits;
    spawner.spawnOnTile(*getTile(), &spawnedUnits);
    FERUN_ASSERT(spawnedUnits.size() == 1);
    spawnedUnits.front()->getTraits().add(
        std::make_unique<Trait>(world, world.getTraitTypeManager().get("Invulnerable", true), &neutral));
}

void KillCampWithCarvossitCrown::complete()
{
    const std::string token = getPlayer().getToken() + guardianToken;
    Unit* guardian = nullptr;
    getWorld().getUnitManager().forEach([&guardian, &token](Unit& unit) {
        if (guardian == nullptr && unit.getToken() == token) {
            guardian = &unit;
        }
    });
    // Completion must not fail on a guardian that left by other means.
    if (guardian != nullptr) {
        guardian->kill(false, true);
    } else {
        FERUN_LOG_WARNING("No unit with token \"" + token + "\" to fall with its camp.");
    }
    KillCamp::complete();
}

} // namespace brennix::world::quest::objective
