#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

World& worldOf(const Player& player) { return player.getWorld(); }
std::string playerNameOf(const Player& player) { return player.getName(); }
const Faction& factionOf(const Player& player) { return player.getFaction(); }
const Faction* findFactionOf(const Player& player) { return player.findFaction(); }
const ferun::core::Vector& playerColorOf(const Player& player) { return player.getColor(); }
std::string tokenOf(const Player& player) { return player.getToken(); }
std::uint32_t difficultyOf(const Player& player) { return player.getDifficulty(); }
std::int32_t turnGroupOf(const Player& player) { return player.getTurnGroup(); }
bool isComputerPlayer(const Player& player) { return player.isComputer(); }

const PlayerRelations& relationsOf(const Player& player) { return player.getRelations(); }
Upgrades& upgradesOf(const Player& player) { return player.getUpgrades(); }
resource::PlayerResources& resourcesOf(const Player& player) { return player.getResources(); }
const Traitable& traitableOf(const Player& player) { return player; }
Traitable& traitableOf(Player& player) { return player; }

void markPlayerUpdated(Player& player) { player.setUpdated(); }
void markResourcesChanged(Player& player) { player.setResourcesChanged(); }
void invalidateVisibilityOfAllPlayers(const Player& player) { player.invalidateAllPlayersVisibility(); }
void setTileExplored(Player& player, const Tile& tile) { player.setExplored(tile); }
void setTileVisible(Player& player, const Tile& tile) { player.setVisible(tile); }
void defeatPlayer(Player& player) { player.lose(); }
void makePlayerWin(Player& player, bool byQuest) { player.win(byQuest); }

void encodePlayerID(ferun::core::Packet& packet, const Player* player) { packet.encodeEntityID(player); }
void decodePlayerID(ferun::core::Packet& packet, Player*& player, const World& world)
{
    packet.decodeEntity(player, world.getPlayerManager());
}
std::int32_t currentTurnGroupOf(const World& world) { return world.getPlayerManager().getCurrentTurnGroup(); }

} // namespace brennix::world
