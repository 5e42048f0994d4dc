#include "Brennix/World/Quest/Objective/Story/KillCampWithDeceiver.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Language.h"

namespace brennix::world::quest::objective {

void KillCampWithDeceiver::onMessage(const UnitRemovedMessage& message)
{
    Unit* fallen = message.findEntity();
    if (fallen == nullptr || fallen->findTile() == nullptr || !isCampFallenBy(*fallen)) {
        return;
    }
    World& world = getWorld();
    Player& player = getPlayer();
    Tile& tile = *fallen->findTile();
    const UnitType& type = world.getUnitTypeManager().get("Ossurns/TranscendentVhor", true);
    Unit& risen = *world.getUnitManager().add(std::make_unique<Unit>(type, player, tile, nullptr));
    world.getUnitManager().getListeners().send(UnitAddedMessage(risen, world));
    risen.setToken(player.getToken() + "Deceiver");
    risen.setName(world.getLanguage().get("Units/Ossurns/EliteVelthrimsander", true));
    risen.setOrderByActionName("Appear", nullptr);
    player.setResourcesChanged();
    fallen->getActions().removeTileModifiers();
    tile.setUnit(&risen);
    complete();
}

} // namespace brennix::world::quest::objective
