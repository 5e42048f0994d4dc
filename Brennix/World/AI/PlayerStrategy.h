#pragma once

#include "Brennix/World/AI/SiteRefusals.h"
#include "Brennix/World/AI/Strategy.h"
#include "Brennix/World/AI/TileData.h"
#include "Brennix/World/Map/StrategyReadings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace brennix::world {

class Actor;
class Player;
class Tile;
class Unit;
class UnitType;

namespace ai {

// A player's own strategy: its weights and its view of the map, one record per tile with the
// lists derived from them, its main enemy, its front and home tiles and whether a headquarters
// is in danger. A computer player's update runs once per AI pass on a worker and writes only
// this player's strategy, its cities' strategies and the enabled flags of its buildings; every
// walk goes in id order, so the same world gives the same strategy on every run.
class PlayerStrategy final : public Strategy, public StrategyReadings {
public:
    // The pathfinder asks for a record's entries by position (targetable, safety, outpost value,
    // city-site score, enemy strength).
    static constexpr std::size_t tileRecordSize = 5;

    explicit PlayerStrategy(Player& player);

    Player& getPlayer() const override { return player; }

    // Weight number 1 to 25 through its getter, as every strategy answers it; asserts the number.
    double getWeight(std::size_t number) const override { return Strategy::getWeight(number); }
    // This strategy's own weight by number (1 to 25); asserts the number.
    double getOwnWeight(std::size_t number) const;
    void setWeight(std::size_t number, double value);

    // The whole update of a computer player's pass: its cities' strategies, the weights, the
    // tile records, the main enemy, the front, the cities' tile lists and the tile lists.
    void update();
    // The first step alone: each city's own weights, switching its buildings on and off.
    void updateCityStrategies();
    // The steps after it, which read only this player's buildings' flags.
    void updateAfterCities();
    void updateWeights();
    // Over the explored tiles, under the strategy's mutex. Asserts "action" for a gate faction
    // without either founding action.
    void setTileData();
    void updateMainEnemy();
    void updateFront();
    void updateTileLists();

    // clamp(0.67 (T - income) / T + 0.33 (5T - stock) / 5T, 0, 1) with T = pooling x max(6,
    // production). A resource that is not pooled at all, or a result that is no number, weighs 0.
    static double getResourceWeight(double stock, double income, double pooling, double production);
    // The "loyaltyModifier" of the player's difficulty; 0 without difficulty options.
    static double getDifficultyLoyaltyModifier(const Player& player);

    // How far from a tile getThreat looks.
    static constexpr std::uint32_t threatReach = 3;
    // The current values of the enemy units within threatReach of the tile that can attack it.
    double getThreat(const Tile& tile) const;
    // own / (own + enemy) of the tile's nearby strengths; 0.5 when both are 0.
    double getStrengthRatio(const Tile& tile) const;
    // The same for a move: the larger of the destination's nearby and the origin's own strength
    // against the destination's nearby enemies.
    double getMoveStrengthRatio(const Tile& from, const Tile& to) const;
    // How much the unit wants to fight the target: 0.1 for a unit bound to a quest's player
    // against anyone else, 0.5 against the neutral player or someone other than the main enemy,
    // else 1.
    double getTargetWeight(const Unit& unit, const Actor& target) const;

    // One record per tile, by tile id; asserts "tile.getID() < tileData.size()".
    const TileData& getTileData(const Tile& tile) const;
    TileData& getTileData(const Tile& tile);
    // The record of the tile, null for a tile without one (a map made after the last resize).
    const TileData* findTileData(const Tile& tile) const;
    // How many records there are: the tiles below this id have one.
    std::size_t getTileDataCount() const { return tileData.size(); }
    // The tiles the last passes of the records found to be no city site by the tiles alone;
    // forgotten with the records' fitting to a map.
    SiteRefusals& getSiteRefusals() { return siteRefusals; }
    // One zeroed record per tile of the world (or per tile id below the count), each knowing its
    // tile; kept records keep their values.
    void resizeTileData();
    void resizeTileData(std::size_t count);
    // The entry (0 to 4) of the record kept for a tile; 0 for a tile without a record.
    double getTileValue(std::uint32_t tileID, std::size_t entry) const override;
    void setTileValue(std::uint32_t tileID, std::size_t entry, double value);

    std::mutex& getMutex() const override { return mutex; }

    // The explored tiles whose city-site score was positive, in tile id order.
    const std::vector<Tile*>& getCitySites() const { return citySites; }
    void setCitySites(std::vector<Tile*> next) { citySites = std::move(next); }
    // The explored tiles that need attention, in tile id order.
    const std::vector<Tile*>& getInterestTiles() const { return interestTiles; }
    void setInterestTiles(std::vector<Tile*> next) { interestTiles = std::move(next); }
    // Free tiles beside outposts that no harvester or city of the player covers (factions that
    // use requisitions only).
    const std::vector<Tile*>& getDeployTiles() const { return deployTiles; }
    void setDeployTiles(std::vector<Tile*> next) { deployTiles = std::move(next); }
    // The own unit's tile nearest to the strength-weighted centre of the allied forces; null
    // when there is none.
    Tile* getFrontTile() const { return frontTile; }
    void setFrontTile(Tile* next) { frontTile = next; }
    Tile* getFocusTile() const { return frontTile; }
    void setFocusTile(Tile* next) { frontTile = next; }
    // The headquarters' tile nearest to the population-weighted centre of the headquarters.
    Tile* getHomeTile() const { return homeTile; }
    // The enemy whose headquarters stands closest to one of the player's cities.
    Player* getMainEnemy() const { return mainEnemy; }
    void setMainEnemy(Player* next) { mainEnemy = next; }
    // The tile of that enemy's headquarters, for the units to march on; null while no enemy is
    // known or while the player's army is not clearly the stronger.
    Tile* getEnemyHeadquartersTile() const { return enemyHeadquartersTile; }
    // The ring around that tile the marching units are sent to, out of the reach of its guns:
    // the tiles beyond marchRingExclusion and within getMarchRange, wide enough for the army.
    static constexpr std::uint32_t marchRingExclusion = 2;
    std::uint32_t getMarchRange() const { return marchRange; }
    // A headquarters of the player is damaged or outnumbered.
    bool isThreatened() const { return threatened; }
    void setThreatened(bool next) { threatened = next; }

    // How much the player wants units of a type, by the type's name; 1 for a type without an
    // entry. Rebuilt each computer turn.
    double getUnitTypeFactor(const std::string& unitTypeName) const;
    std::map<std::string, double>& getUnitTypeFactors() { return unitTypeFactors; }
    const std::map<std::string, double>& getUnitTypeFactors() const { return unitTypeFactors; }
    // Every unit type the player has units of gets 0.95^(n - m + 1), with n its units each
    // counting 1 / the type's production weight and m the smallest such n, so the rarest type is
    // wanted most. Asserts "player" for a unit without one.
    void rebuildUnitTypeFactors(const Player& owner);

private:
    // A type of the player's units, with the sum of its units' shares (1 / the type's production
    // weight each, none for a weight of 0 or less) in unit order.
    struct UnitTypeCount {
        const UnitType* type = nullptr;
        double share = 0.0;
    };

    // The types of the owner's units in the order their first unit comes.
    static std::vector<UnitTypeCount> countUnitTypes(const Player& owner);
    void rebuildUnitTypeFactors(const Player& owner, const std::vector<UnitTypeCount>& types);

    // A unit's value scaled by its health, with its cargo.
    static double getStrength(const Unit& unit);
    // The enemy whose headquarters, or city centre, stands on the tile; null when none does or
    // it is out of the game.
    Player* findMarchedOn(const Tile& home) const;

    Player& player;
    std::array<double, weightCount> weights;
    Tile* homeTile = nullptr;
    std::vector<Tile*> deployTiles;
    std::vector<Tile*> citySites;
    bool threatened = false;
    std::vector<Tile*> interestTiles;
    Player* mainEnemy = nullptr;
    Tile* enemyHeadquartersTile = nullptr;
    std::uint32_t marchRange = 5;
    std::vector<TileData> tileData;
    SiteRefusals siteRefusals;
    mutable std::mutex mutex;
    Tile* frontTile = nullptr;
    std::map<std::string, double> unitTypeFactors;
};

} // namespace ai
} // namespace brennix::world
