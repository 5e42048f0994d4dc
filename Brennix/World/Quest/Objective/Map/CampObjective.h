#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Objective/Map/TileTarget.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class Faction;
class FeatureType;
class UnitSpawner;
class UnitSpecification;
class UnitSpecifications;
}

namespace brennix::world::quest::objective {

// A hostile camp near the player's cities, built when the stage starts: a tile with room for
// buildings, an optional feature on it, an optional leader (a unit, or the headquarters of a
// city of "faction"), neutral defenders (all of the list, or up to a strength), an optional
// reveal and an optional turn limit whose end makes the player lose. The kinds decide what
// defeats or fails the camp. Camp units are kept by id, the leader first; a unit that leaves
// the world leaves the list while the objective listens.
class CampObjective : public Objective, public UnitListener {
public:
    struct Data {
        explicit Data(World& world);
        ~Data();

        const FeatureType* addFeature = nullptr;
        std::unique_ptr<UnitSpecification> boss;
        std::unique_ptr<UnitSpecifications> defenders;
        const Faction* faction = nullptr;
        double relativeStrength = 0.0;
        bool reveal = false;
        double strength = 0.0;
        std::uint32_t turns = 0;
    };

    static constexpr std::uint32_t noUnit = 0xFFFFFFFFu;

    explicit CampObjective(Stage& stage);

    // "addFeature", "boss", "defenders", "faction", "relativeStrength", "reveal", "strength",
    // "turns".
    void deserializeNode(const Node& node) override;
    // Pass 1: the kind's counters, then the turns left; pass 2: the camp units (a count and one
    // id each, -1 for none), then the camp tile's id.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // Counts the turn limit down; its end makes the player lose.
    void processTurn() override;
    // Builds the camp (asserts "tile" when no place is found), then starts listening.
    void start() override;

    Tile* getTile() const { return tile.get(); }
    std::uint32_t getTurnsLeft() const { return turnsLeft; }
    const std::vector<std::uint32_t>& getUnitIDs() const { return units; }
    // The camp's units that exist, in list order.
    std::vector<Unit*> findUnits() const;
    // The leader while it exists and is still listed first.
    Unit* findLeader() const;
    const Data& getCampData() const { return *data; }

    // What the defender budget is for a given player strength: the larger of "strength" and
    // the strength times "relativeStrength".
    double getDefenderBudget(double playerStrength) const;

protected:
    // Headquarters of a leading city take the leader's token (the player's token in front).
    virtual bool isTokeningCityLeader() const { return false; }
    // Pass 1 fields of the kind, written before the turns left.
    virtual void serializeCounters(ferun::core::Packet& packet) const { static_cast<void>(packet); }
    virtual void deserializeCounters(ferun::core::Packet& packet) { static_cast<void>(packet); }
    // Whether the unit is listed first as the leader of a camp that has one.
    bool isLeader(const Unit& unit) const;
    bool isCampUnit(const Unit& unit) const;
    // Takes the unit out of the list; the leader's place stays, set to none, so that the
    // entry after it never becomes the leader.
    void dropUnit(const Unit& unit);
    std::vector<std::uint32_t>& getMutableUnitIDs() { return units; }

private:
    std::shared_ptr<Data> data;
    std::vector<std::uint32_t> units;
    TileTarget tile;
    std::uint32_t turnsLeft = 0;
};

} // namespace brennix::world::quest::objective
