#pragma once

#include <cstdint>
#include <string>

namespace ferun::core {
class Packet;
class Vector;
} // namespace ferun::core

namespace brennix::world {

class Faction;
class Player;
class PlayerRelations;
class Tile;
class Traitable;
class Upgrades;
class World;
namespace resource {
class PlayerResources;
}

// What the folders below the players ask of a player as their rules run: who it is, whom it
// fights, what it holds, and the few changes they make to it. Each answers as the player's member
// of the same meaning. The world object's folder defines these, as the players stand above all
// who ask; a source below it includes this instead of the player's class, so a change of the
// player rebuilds none of it.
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
bool isComputerPlayer(const Player& player);

// Whom the player fights: allies and enemies as the player's own relations tell.
const PlayerRelations& relationsOf(const Player& player);
// The player's researched upgrades, its stockpiles and income, and its traits.
Upgrades& upgradesOf(const Player& player);
resource::PlayerResources& resourcesOf(const Player& player);
const Traitable& traitableOf(const Player& player);
Traitable& traitableOf(Player& player);

// The player is marked updated; its per-turn resources must be recomputed; every player
// recomputes what it sees.
void markPlayerUpdated(Player& player);
void markResourcesChanged(Player& player);
void invalidateVisibilityOfAllPlayers(const Player& player);
// The tile is explored, or visible, to the player.
void setTileExplored(Player& player, const Tile& tile);
void setTileVisible(Player& player, const Tile& tile);
// The player's defeat, or its victory (with its allies), on the player's own terms.
void defeatPlayer(Player& player);
void makePlayerWin(Player& player, bool byQuest);

// The player's id in a packet (the entities' empty id for none), and the player of the world that
// an id read names (null when none does, or after a failed read).
void encodePlayerID(ferun::core::Packet& packet, const Player* player);
void decodePlayerID(ferun::core::Packet& packet, Player*& player, const World& world);
// The turn group whose turn it is.
std::int32_t currentTurnGroupOf(const World& world);

} // namespace brennix::world
