#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class FeatureType;
class UnitSpecifications;
class UnitType;
}

namespace brennix::world::quest::objective {

// Target tiles near the player's cities, chosen at the start, each reached when a unit of the
// player stands idle on it. Options: only units of "unitType" visit, targets must hold a
// feature of "featureType", visited tiles must be free of enemies within two steps
// ("clearEnemies"), neutral "defenders" guard each target, and a turn limit ("turns") whose end
// makes the player lose.
class VisitTile : public Objective, public UnitListener {
public:
    struct Data {
        explicit Data(World& world);
        ~Data();

        bool clearEnemies = false;
        std::uint32_t count = 1;
        std::unique_ptr<UnitSpecifications> defenders;
        const FeatureType* featureType = nullptr;
        std::uint32_t turns = 0;
        const UnitType* unitType = nullptr;
    };

    static constexpr std::uint32_t noUnit = 0xFFFFFFFFu;

    explicit VisitTile(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 1: the turns left; pass 2: the targets, the visited and the cleared tiles, each a
    // count and one tile id per entry.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // Chooses the targets and places their defenders, then starts listening.
    void start() override;
    // Clears what the enemies left and counts the turn limit down.
    void processTurn() override;
    // "Objectives/<name>[WithUnitType][AndClearEnemies][AndTurnLimit]Description" with the
    // visited tiles, the target count, the unit type's name, the cleared tiles, the turns left.
    std::string getDescription() const override;
    // The targets, then (with clearEnemies) the visited tiles still to clear.
    std::vector<Tile*> getTiles() const override;

    void onMessage(const UnitUpdatedMessage& message) override;
    void onMessage(const UnitRemovedMessage& message) override;
    void onMessage(const UnitPlayerUpdatedMessage& message) override;
    using UnitListener::onMessage;

    const std::vector<Tile*>& getTargetTiles() const { return targetTiles; }
    const std::vector<Tile*>& getVisitedTiles() const { return visitedTiles; }
    const std::vector<Tile*>& getClearedTiles() const { return clearedTiles; }
    std::uint32_t getTurnsLeft() const { return turnsLeft; }
    const Data& getKindData() const { return *data; }

protected:
    // The unit whose arrival has just made a target visited.
    virtual void onVisit(Unit& unit) { static_cast<void>(unit); }
    // The unit whose arrival made the last visit, while it exists and is still the player's;
    // none after a load.
    Unit* findVisitor() const;
    std::vector<Tile*>& getMutableTargetTiles() { return targetTiles; }
    void setTurnsLeft(std::uint32_t next) { turnsLeft = next; }
    // Whether a tile can be a target at all: inside the rim, on land, without a city.
    static bool isTargetGround(const Tile& tile);

private:
    class TileSelector;

    void updateClearedTiles(const Unit* leaving = nullptr);
    // Sets the quest updated, or completes once every target is visited (and cleared).
    void onProgress();

    std::vector<Tile*> clearedTiles;
    std::shared_ptr<Data> data;
    std::uint32_t turnsLeft = 0;
    std::vector<Tile*> targetTiles;
    std::vector<Tile*> visitedTiles;
    std::uint32_t visitorID = noUnit;
};

} // namespace brennix::world::quest::objective
