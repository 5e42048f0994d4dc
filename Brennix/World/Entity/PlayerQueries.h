#pragma once

#include "Brennix/World/Entity/PlayerRelations.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ferun::core {
class Packet;
class Vector;
} // namespace ferun::core

namespace brennix::world {

class Actor;
class Attributable;
class City;
class Faction;
class Item;
class Player;
class PlayerQuests;
class Research;
class StrategyReadings;
class Tile;
class Traitable;
class Unit;
class Upgrade;
class Upgrades;
class World;
namespace action {
class Tactic;
}
namespace resource {
class PlayerResources;
}

// What the folders below the players ask of a player as their rules run: who it is, whom it
// fights, what it holds, and the few changes they make to it. Each answers as the player's member
// (or the player manager's) of the same meaning. The world object's folder defines these, as the
// players stand above all who ask; a source below it includes this instead of the player's class,
// so a change of the player rebuilds none of it.
World& worldOf(const Player& player);
std::string playerNameOf(const Player& player);
// Asserts "faction"; findFactionOf is null without one.
const Faction& factionOf(const Player& player);
const Faction* findFactionOf(const Player& player);
// Red, green, blue and alpha, as chosen.
const ferun::core::Vector& playerColorOf(const Player& player);
// "Player", the id and "-".
std::string tokenOf(const Player& player);
// The index into the world's Difficulty options.
std::uint32_t difficultyOf(const Player& player);
std::int32_t turnGroupOf(const Player& player);
std::uint32_t playerIDOf(const Player& player);
bool isComputerPlayer(const Player& player);
bool isHumanPlayer(const Player& player);
bool isNeutralPlayer(const Player& player);
bool hasPlayerLost(const Player& player);
bool hasPlayerWon(const Player& player);
// Where the player's game began.
Tile* startTileOf(const Player& player);

// Whom the player fights: allies and enemies as the player's own relations tell. The two tests
// ask the relations directly, so they cost the calls the player's own tests do.
const PlayerRelations& relationsOf(const Player& player);
inline bool areAllies(const Player& player, const Player& other) { return relationsOf(player).isAlly(&other); }
inline bool areEnemies(const Player& player, const Player& other) { return relationsOf(player).isEnemy(&other); }
// What the player sees now and has seen, by the player's own flags.
bool seesTile(const Player& player, const Tile& tile);
bool hasExploredTile(const Player& player, const Tile& tile);
const std::vector<std::uint8_t>& exploredTilesOf(const Player& player);
// The player's researched upgrades, its stockpiles and income, its research, its quests and what
// the map's rules read of its strategy.
Upgrades& upgradesOf(const Player& player);
resource::PlayerResources& resourcesOf(const Player& player);
Research& researchOf(const Player& player);
PlayerQuests& playerQuestsOf(const Player& player);
const StrategyReadings& strategyReadingsOf(const Player& player);
// The player's cities and units, in their managers' order.
std::vector<City*> citiesOf(const Player& player);
std::vector<Unit*> unitsOf(const Player& player);
// How much a shortage of what its people eat slows their growth.
double populationShortageFactorOf(const Player& player);
// The player as the actor, the attributable and the traitable it is; the actor it is, or null, for
// an actor that may be a player.
const Actor& actorOf(const Player& player);
Actor& actorOf(Player& player);
const Attributable& attributableOf(const Player& player);
const Traitable& traitableOf(const Player& player);
Traitable& traitableOf(Player& player);
Player* asPlayer(Actor& actor);

// The player is marked updated; its per-turn resources must be recomputed; every player
// recomputes what it sees.
void markPlayerUpdated(Player& player);
void markResourcesChanged(Player& player);
void invalidateVisibilityOfAllPlayers(const Player& player);
void invalidateVisibilityOfAllPlayers(const World& world);
// Sends PlayerUpdatedMessage as the player's own update does; the player's cities and units learn
// of an upgrade added to it.
void notifyPlayerUpdated(Player& player);
void announceUpgradeAdded(Player& player, const Upgrade& upgrade);
// The tile is explored, or visible, to the player; revealed until the end of the turn; marked, or
// its mark taken away.
void setTileExplored(Player& player, const Tile& tile);
void setTileVisible(Player& player, const Tile& tile);
void revealTileTo(Player& player, const Tile& tile);
void toggleMarkedTileOf(Player& player, const Tile& tile);
void setPlayerLost(Player& player, bool lost);
void addBiomassTo(Player& player, double amount);
// The player's unclaimed items: one comes back, one is taken (false when it was not there).
void giveUnclaimedItem(Player& player, Item& item);
bool takeUnclaimedItem(Player& player, Item& item);
// The player's defeat, or its victory (with its allies), on the player's own terms.
void defeatPlayer(Player& player);
void makePlayerWin(Player& player, bool byQuest);

// The player's id in a packet (the entities' empty id for none), and the player of the world that
// an id read names (null when none does, or after a failed read).
void encodePlayerID(ferun::core::Packet& packet, const Player* player);
void decodePlayerID(ferun::core::Packet& packet, Player*& player, const World& world);
// The same for a record that must not name a player that is not there: such an id invalidates the
// packet ("Corrupt stream: <kind> <id> does not exist."); false when the packet is invalid.
bool decodePlayerReference(ferun::core::Packet& packet, Player*& player, const World& world, const char* kind);
// A list of players as the entities' pointer lists are written: the count, then each id.
void serializePlayerPointers(ferun::core::Packet& packet, const std::vector<const Player*>& players);
// The turn group whose turn it is; the neutral player ("No neutral player." before the map exists);
// each player in id order.
std::int32_t currentTurnGroupOf(const World& world);
Player& neutralPlayerOf(const World& world);
void forEachPlayer(const World& world, const std::function<void(Player&)>& function);

// What the player manager's listeners hear of a player: an item gained or lost, influence won in
// combat, a resource's stock changed by the amount, a tactic begun.
void announcePlayerItemAdded(World& world, Player& player, Item& item);
void announcePlayerItemRemoved(World& world, Player& player, Item& item);
void announceInfluenceFromCombat(World& world, Player& player, double gained);
void announcePlayerResourceChanged(World& world, Player& player, double change, const std::string& name);
void announceTacticActivated(World& world, Player& player, const action::Tactic& tactic);

} // namespace brennix::world
