#pragma once

#include "Brennix/World/City/ComputerPlayers.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/City/Upgradable.h"
#include "Ferun/Core/Vector.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace brennix::world {

class City;
class Faction;
class Item;
class PlayerQuests;
class PlayerRelations;
class Research;
class Statistics;
class Tile;
class Unit;
class UnitType;
namespace ai {
class PlayerStrategy;
}
namespace quest {
class Quests;
}
namespace resource {
class PlayerResources;
}

// A player of the game: an actor whose type is its faction, with its researched upgrades, its
// relations (a team, an alliance flag), its knowledge of the map, the flags the turn flow keeps,
// its resources and its research. Its own modifiers are its faction's and its traits'.
class Player : public Actor, public Attributable, public Upgradable {
public:
    explicit Player(World& world, const Faction* faction = nullptr);
    ~Player() override;

    // Sends PlayerUpdatedMessage in a live world when the manager holds this very player.
    void onUpdated() override;
    // The player's own step of its turn: the actor's, then its resources are recomputed, the
    // income added, its research advanced, its quests followed and its influence balance weighed.
    void processTurn() override;
    // Only for the faction "Zubs": the influence stock against three turns of its units'
    // influence upkeep, clamped to [-10, 10]. Beyond 1 either way the player bears "Skrava"
    // (a surplus) or "Animosity" (a debt), one rank for each whole unit past 1; in between,
    // neither.
    void updateSkrava();
    double getSkravaBalance() const { return skravaBalance; }
    // The player's cities and units learn of the upgrade too.
    void onUpgradeAdded(const Upgrade& upgrade) override;
    // The player's own orders are announced to the player manager's listeners: on a joined
    // machine the requests to queue, carry out and cancel them reach the host so.
    void onExecuteOrder(const Order& order) override;
    void onOrderBegun() override;
    void onOrderCanceled(const Order& order) override;
    void onOrderEnded() override;
    void onOrderEnqueued(const Order& order) override;

    // The faction's modifiers, then those of the player's active traits.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;

    // The player's own researched upgrades decide for the traits it is the source of.
    bool meetsTraitRequirements(const Trait& trait) const override;

    // Asserts "faction".
    const Faction& getFaction() const;
    const Faction* findFaction() const { return faction; }
    void setFaction(const Faction* next) { faction = next; }

    // Allies: the same player, two neutral players, or two players of the same team other
    // than 0. Enemies: everyone else.
    const PlayerRelations& getRelations() const { return *relations; }
    bool isAlly(const Player& other) const;
    bool isEnemy(const Player& other) const { return !isAlly(other); }
    std::int32_t getTeam() const { return team; }
    void setTeam(std::int32_t next) { team = next; }
    bool isAllianceMember() const { return allianceMember; }
    void setAllianceMember(bool next) { allianceMember = next; }

    bool isNeutral() const { return neutral; }
    void setNeutral(bool next) { neutral = next; }
    bool isLost() const { return lost; }
    void setLost(bool next) { lost = next; }
    bool isWon() const { return won; }
    bool isWonByQuest() const { return wonByQuest; }
    bool isHuman() const { return human; }
    void setHuman(bool next) { human = next; }
    bool isComputer() const { return computer; }
    void setComputer(bool next) { computer = next; }
    // The seat of the machine that made or hosts the game.
    bool isHost() const { return host; }
    void setHost(bool next) { host = next; }

    // The player has ended its turn (or its group is not the current one).
    bool isTurnEnded() const { return turnEnded; }
    void setTurnEnded(bool next) { turnEnded = next; }
    // The end of the player's turn: every player recomputes what it sees.
    void endTurn();
    // This is the player the machine controls.
    bool isControlledPlayer() const;
    // Not once the turn timer has run out, nor for a human while a computer group plays; then
    // in its own group. Debugging lets the locally controlled player act out of turn on an
    // authoritative world, never a remote one.
    bool canAct() const override;
    // Orders come from this machine: the controlled player, or anyone while debugging.
    bool isCommandable() const;
    // The local user may see the player's private state (its stocks, its items, its cities'
    // details): the controlled player itself, anyone while debugging or once the controlled
    // player's game is decided, and the controlled player's allies.
    bool isVisibleToControlledPlayer() const;

    // The world cleared its map: the start tile and unclaimed items are gone.
    void forgetMap();

    // The tiles the player has seen at some time and those it sees now, by tile id. Read by
    // path searches on several threads while the world rests; changed on the main thread.
    bool hasExplored(const Tile& tile) const;
    bool isVisible(const Tile& tile) const;
    void setExplored(const Tile& tile, bool explored = true);
    void setVisible(const Tile& tile, bool visible = true);
    // The explored flags by tile id, one byte each, nonzero for explored; ids past the end are
    // unexplored. A search reads them without reaching for the tiles.
    const std::vector<std::uint8_t>& getExploredTiles() const { return explored; }
    // The visible flags the same way.
    const std::vector<std::uint8_t>& getVisibleTiles() const { return visible; }
    // The player's markers on the map, by tile id: a marked tile loses its mark, another gains
    // one; the player is marked updated.
    void toggleMarkedTile(const Tile& tile);
    bool isTileMarked(const Tile& tile) const;
    // The marked tiles by id.
    const std::set<std::uint32_t>& getMarkedTiles() const { return markedTiles; }

    bool isVisibilityOutOfDate() const { return visibilityOutOfDate; }
    void setVisibilityOutOfDate(bool next) { visibilityOutOfDate = next; }
    // Rebuilds what the player sees: its reveals, then the sight of every allied unit (a dead one
    // while its last timed order plays) and city, and, for anyone but the neutral player, the
    // allied outposts with their ring and the wilds' gates its faction travels by. A player that
    // sees nothing, and a spectator, loses. What it sees for the first time (an enemy player, a
    // unit type, a feature type worth knowing, a named region) is announced once; a unit type
    // may start its discovery quest. Nothing happens before a game is loaded.
    void updateVisibility();
    // The tile becomes visible and explored until the end of the turn, for the player and its
    // allies (only for itself once the whole map is revealed to it).
    void revealTile(const Tile& tile);
    // Every tile but the map's edge, the same way.
    void revealMap();
    bool hasRevealed(const Tile& tile) const;
    // Normal fog of war; switched off, the whole map is revealed to the player.
    bool isFogOfWar() const { return fogOfWar; }
    void setFogOfWar(bool next);
    // A seat that only watches: the faction "Spectator".
    bool isSpectator() const;
    // Players, unit types and feature types already announced, by id and name.
    const std::set<std::uint32_t>& getDiscoveredPlayers() const { return discoveredPlayers; }
    const std::set<std::string>& getDiscoveredUnitTypes() const { return discoveredUnitTypes; }
    const std::set<std::string>& getDiscoveredFeatureTypes() const { return discoveredFeatureTypes; }

    // Once a frame: resources and sight are recomputed when something changed them, then the
    // actor's own step.
    void update(double elapsedTime) override;

    // The player's record in the world's serializer passes: the actor's part in every pass;
    // its own values, resources, upgrades and research in the first; its start tile, the tile
    // sets and discovered players and its unclaimed items in the second. Fields newer than
    // the version of the data being read are left out. A short or corrupt record changes none
    // of the player's own values.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

    // The round trip of the last network message; 0 for a local seat.
    double getPing() const { return ping; }
    void setPing(double next) { ping = next; }
    // The colour name of the ping for the player list: "GUI/Green" below half a second,
    // "GUI/Red" from one second, "GUI/Yellow" between.
    std::string getPingColor() const;
    // The seat's client left a game in progress.
    bool isDisconnected() const { return disconnected; }
    void setDisconnected(bool next) { disconnected = next; }
    // Every player of the world recomputes what it sees.
    void invalidateAllPlayersVisibility() const;

    // The per-turn resources must be recomputed.
    bool isResourcesChanged() const { return resourcesChanged; }
    void setResourcesChanged(bool next = true) { resourcesChanged = next; }

    // Stockpiles, income by source and shortage factors.
    resource::PlayerResources& getResources() const { return *resources; }
    // The player's cities and units, in their managers' order.
    std::vector<City*> getCities() const;
    std::vector<Unit*> getUnits() const;
    // Those of them that wait for orders, in the same order.
    std::vector<City*> getCitiesNeedingOrders() const;
    std::vector<Unit*> getUnitsNeedingOrders() const;
    // Of those, the one standing nearest the tile in map space, leaving out the excluded ones;
    // the earlier on a tie, null when none is left.
    City* getNearestCityNeedingOrders(const Tile& tile, const std::set<const City*>& excluded = {}) const;
    Unit* getNearestUnitNeedingOrders(const Tile& tile, const std::set<const Unit*>& excluded = {}) const;
    std::vector<Unit*> getUnitsOfType(const UnitType& type) const;
    bool hasUnitOfType(const UnitType& type) const;
    // The units whose type is a hero type.
    std::vector<Unit*> getHeroes() const;
    // The orders queued in the building groups of the player's cities that produce a unit of
    // the type.
    std::uint32_t getProductionCount(const UnitType& type) const;
    // The tiles whose outpost is the player's. Safe on the computer players' workers: it walks
    // the tiles rather than the tile manager's list, which is made again on demand.
    std::uint32_t getOutpostCount() const;
    // What the player could send into a fight (the quests' military strength): the current value
    // of each living unit that can move (headquarters and fortifications, without a move action,
    // hold their ground and do not count).
    double getArmyValue() const;
    // The items of the player that no unit holds, in the order they came back.
    const std::vector<Item*>& getUnclaimedItems() const { return unclaimedItems; }
    // The item's actions belong to no unit while it waits here.
    void addUnclaimedItem(Item& item);
    // Takes the item out of the unclaimed ones (the player is marked updated, the item's actions
    // belong to nobody until a unit takes it); false when it was not among them.
    bool removeUnclaimedItem(Item& item);
    // How much a shortage of what its people eat slows their growth: the Biomass, Food or
    // Requisitions factor (the first the faction uses), times the Influence and Ore factors
    // when its people consume those; 1 when nothing is short.
    double getPopulationShortageFactor() const;

    double getBiomass() const { return biomass; }
    void addBiomass(double amount);

    ai::PlayerStrategy& getStrategy() const { return *strategy; }
    // What the map's rules read of the strategy.
    const StrategyReadings& getStrategyReadings() const;
    Research& getResearch() const { return *research; }
    // The quests the player follows and has completed: what the rules below the quests ask of
    // them, and what they are (defined with the quests, which stand above the player).
    PlayerQuests& getPlayerQuests() const { return *quests; }
    quest::Quests& getQuests() const;
    // What the player did over the game, turn by turn.
    Statistics& getStatistics() const { return *statistics; }

    std::string getName() const override { return name; }
    void setName(const std::string& next) { name = next; }
    // Red, green, blue and alpha, as chosen.
    const ferun::core::Vector& getColor() const { return color; }
    // Also derives the display colour.
    void setColor(const ferun::core::Vector& next);
    // What the map and the interface draw: the chosen colour with its lightness raised to at
    // least 0.25, so that no player's units vanish against the dark ground; always opaque.
    const ferun::core::Vector& getDisplayColor() const { return displayColor; }
    // The name of the colour list's entry the colour came from; no two players share one.
    const std::string& getColorName() const { return colorName; }
    void setColorName(const std::string& next) { colorName = next; }
    // Where the player's game began (the map's centre for the neutral player and spectators).
    Tile* getStartTile() const { return startTile; }
    void setStartTile(Tile* next) { startTile = next; }

    // The group of players that move at once (simultaneous turns share one).
    std::int32_t getTurnGroup() const { return turnGroup; }
    void setTurnGroup(std::int32_t next) { turnGroup = next; }
    // Computer players act in odd groups, humans in even ones: with simultaneous turns every
    // human in 0 and every computer player in 1; otherwise team x 100 + 1 for a computer player
    // (+ 0 for a human) plus twice the id, except that the humans of one team share their
    // team's group outside hotseat games.
    void updateTurnGroup();

    // "Player", the id and "-": the prefix of the tokens that quests give to the player's units
    // and tiles.
    std::string getToken() const;

    // Defeat, on an authoritative world and for a player neither neutral nor decided: the
    // player's units go to its nearest ally by start tile (or the neutral player), harvesters
    // are disbanded, its outposts are captured by that heir or contested; when one alliance
    // is left it wins by elimination. Every player who loses is notified, the last one this.
    void lose();
    // Victory of the player and its allies, on the same terms; every other undecided player
    // loses (keeping its units) and is notified. The caller announces the victory.
    void win(bool byQuest);
    // The player gives up: its headquarters units are disbanded, and the ordinary rules then
    // decide its defeat (its last city gone, no unit left, nothing seen); without any
    // headquarters unit it loses at once.
    void surrender();

    // The start of a new game, once the map is made: the faction's actions and starting stocks,
    // research, the faction's own unit types and city known, the turn group, and idling.
    void initialize();
    // A computer seat still called by the generic computer name takes one of its faction's
    // names ("AI/<Faction><n>") that no other player bears, drawn at random.
    void chooseComputerName();
    // The seat's default name: "Player <n>" for a human, the spectator's or the computer name.
    void updateName();

    // The index into the world's Difficulty options.
    std::uint32_t getDifficulty() const { return difficulty; }
    // Clamped to the last index of the world's Difficulty options.
    void setDifficulty(std::uint32_t index);

private:
    // Seeing the unit type for the first time starts its discovery quest of the player's
    // faction, when the game plays with quests.
    void startDiscoveryQuest(const UnitType& type);

    bool allianceMember = false;
    double biomass = 0.0;
    ferun::core::Vector color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string colorName;
    ferun::core::Vector displayColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool computer = false;
    std::uint32_t difficulty = 2;
    std::vector<std::uint8_t> explored;
    std::set<std::uint32_t> markedTiles;
    const Faction* faction;
    bool host = false;
    bool human = false;
    bool lost = false;
    std::string name;
    bool neutral = false;
    std::unique_ptr<PlayerQuests> quests;
    std::unique_ptr<Statistics> statistics;
    std::unique_ptr<Research> research;
    std::unique_ptr<resource::PlayerResources> resources;
    std::unique_ptr<PlayerRelations> relations;
    bool resourcesChanged = false;
    Tile* startTile = nullptr;
    ComputerPlayers::PlayerStrategyPointer strategy;
    std::int32_t team = 0;
    bool turnEnded = false;
    std::int32_t turnGroup = 0;
    std::vector<Item*> unclaimedItems;
    std::vector<std::uint8_t> visible;
    bool visibilityOutOfDate = false;
    double ping = 0.0;
    bool disconnected = false;
    double skravaBalance = 0.0;
    std::set<std::uint32_t> discoveredRegionTiles;
    // What the last look for discoveries went over: the explored flags then and the map's last
    // modifier stamp then. Every explored tile where something could have been announced was
    // announced, and the known sets only grow, so a tile explored then whose stamp has not moved
    // since announces nothing new. Empty: the next look goes over every explored tile.
    std::vector<std::uint8_t> discoveryExplored;
    std::uint64_t discoveryStamp = 0;
    std::vector<std::uint8_t> revealed;
    bool fogOfWar = true;
    std::set<std::uint32_t> discoveredPlayers;
    std::set<std::string> discoveredUnitTypes;
    std::set<std::string> discoveredFeatureTypes;
    bool won = false;
    bool wonByQuest = false;
};

} // namespace brennix::world
