#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Entity/EntityReferences.h"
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
std::uint32_t playerIDOf(const Player& player) { return player.getID(); }
bool isComputerPlayer(const Player& player) { return player.isComputer(); }
bool isHumanPlayer(const Player& player) { return player.isHuman(); }
bool isNeutralPlayer(const Player& player) { return player.isNeutral(); }
bool hasPlayerLost(const Player& player) { return player.isLost(); }
bool hasPlayerWon(const Player& player) { return player.isWon(); }
Tile* startTileOf(const Player& player) { return player.getStartTile(); }

const PlayerRelations& relationsOf(const Player& player) { return player.getRelations(); }
bool seesTile(const Player& player, const Tile& tile) { return player.isVisible(tile); }
bool hasExploredTile(const Player& player, const Tile& tile) { return player.hasExplored(tile); }
const std::vector<std::uint8_t>& exploredTilesOf(const Player& player) { return player.getExploredTiles(); }
Upgrades& upgradesOf(const Player& player) { return player.getUpgrades(); }
resource::PlayerResources& resourcesOf(const Player& player) { return player.getResources(); }
Research& researchOf(const Player& player) { return player.getResearch(); }
PlayerQuests& playerQuestsOf(const Player& player) { return player.getPlayerQuests(); }
const StrategyReadings& strategyReadingsOf(const Player& player) { return player.getStrategyReadings(); }
std::vector<City*> citiesOf(const Player& player) { return player.getCities(); }
std::vector<Unit*> unitsOf(const Player& player) { return player.getUnits(); }
double populationShortageFactorOf(const Player& player) { return player.getPopulationShortageFactor(); }
const Actor& actorOf(const Player& player) { return player; }
Actor& actorOf(Player& player) { return player; }
const Attributable& attributableOf(const Player& player) { return player; }
const Traitable& traitableOf(const Player& player) { return player; }
Traitable& traitableOf(Player& player) { return player; }
Player* asPlayer(Actor& actor) { return dynamic_cast<Player*>(&actor); }

void markPlayerUpdated(Player& player) { player.setUpdated(); }
void markResourcesChanged(Player& player) { player.setResourcesChanged(); }
void invalidateVisibilityOfAllPlayers(const Player& player) { player.invalidateAllPlayersVisibility(); }
void invalidateVisibilityOfAllPlayers(const World& world) { world.getPlayerManager().invalidateAllPlayersVisibility(); }
void notifyPlayerUpdated(Player& player) { player.onUpdated(); }
void announceUpgradeAdded(Player& player, const Upgrade& upgrade) { player.onUpgradeAdded(upgrade); }
void setTileExplored(Player& player, const Tile& tile) { player.setExplored(tile); }
void setTileVisible(Player& player, const Tile& tile) { player.setVisible(tile); }
void revealTileTo(Player& player, const Tile& tile) { player.revealTile(tile); }
void toggleMarkedTileOf(Player& player, const Tile& tile) { player.toggleMarkedTile(tile); }
void setPlayerLost(Player& player, bool lost) { player.setLost(lost); }
void addBiomassTo(Player& player, double amount) { player.addBiomass(amount); }
void giveUnclaimedItem(Player& player, Item& item) { player.addUnclaimedItem(item); }
bool takeUnclaimedItem(Player& player, Item& item) { return player.removeUnclaimedItem(item); }
void defeatPlayer(Player& player) { player.lose(); }
void makePlayerWin(Player& player, bool byQuest) { player.win(byQuest); }

void encodePlayerID(ferun::core::Packet& packet, const Player* player) { packet.encodeEntityID(player); }
void decodePlayerID(ferun::core::Packet& packet, Player*& player, const World& world)
{
    packet.decodeEntity(player, world.getPlayerManager());
}
bool decodePlayerReference(ferun::core::Packet& packet, Player*& player, const World& world, const char* kind)
{
    return decodeReference(packet, player, world.getPlayerManager(), kind);
}
void serializePlayerPointers(ferun::core::Packet& packet, const std::vector<const Player*>& players)
{
    serializeEntityPointers(packet, players);
}
std::int32_t currentTurnGroupOf(const World& world) { return world.getPlayerManager().getCurrentTurnGroup(); }
Player& neutralPlayerOf(const World& world) { return world.getPlayerManager().getNeutral(); }
void forEachPlayer(const World& world, const std::function<void(Player&)>& function)
{
    world.getPlayerManager().forEach(function);
}

void announcePlayerItemAdded(World& world, Player& player, Item& item)
{
    world.getPlayerManager().getListeners().send(PlayerItemAddedMessage(player, world, item));
}
void announcePlayerItemRemoved(World& world, Player& player, Item& item)
{
    world.getPlayerManager().getListeners().send(PlayerItemRemovedMessage(player, world, item));
}
void announceInfluenceFromCombat(World& world, Player& player, double gained)
{
    world.getPlayerManager().getListeners().send(PlayerGainedInfluenceFromCombatMessage(player, world, gained));
}
void announcePlayerResourceChanged(World& world, Player& player, double change, const std::string& name)
{
    world.getPlayerManager().getListeners().send(PlayerResourcesChangedMessage(player, world, change, name));
}
void announceTacticActivated(World& world, Player& player, const action::Tactic& tactic)
{
    world.getPlayerManager().getListeners().send(PlayerTacticActivatedMessage(player, world, tactic));
}

} // namespace brennix::world
