#pragma once

#include "Brennix/World/City/ComputerPlayers.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Type/Attribute/Attributable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class Building;
class BuildingGroup;
class BuildingType;
class Faction;
class Tile;
class Unit;
namespace ai {
class CityStrategy;
}
namespace resource {
class CityResources;
}

// A player's settlement: an actor with its own orders, the owner of its tiles, the home of its
// buildings, which it keeps grouped by type, and the keeper of one headquarters building and one
// headquarters unit. Its resources yield and grow its population every turn.
class City : public Actor, public Attributable {
public:
    // Named "City"; the faction (the player's when none is given) sets its type. The tile is
    // taken by found.
    City(Player& player, Tile& tile, const Faction* faction = nullptr);
    // For loading and previews: no name, tile, faction or type; the player, if any.
    explicit City(World& world, Player* player = nullptr);
    // In a live world outside a temporary scope it first deletes its buildings, frees its tiles
    // and its units, and on an authoritative world a player left without a city loses.
    ~City() override;

    // Turns a registered city into a founded one: its tile, headquarters and construction
    // buildings, headquarters unit and name.
    void found();

    // Asserting accessors: "tile", "faction", "headquartersBuilding", "headquartersUnit".
    Tile& getTile() const;
    Tile* findTile() const { return tile; }
    // The tile's own destructor lets go of the city it stands under.
    void setTile(Tile* next) { tile = next; }
    const Faction& getFaction() const;
    Building& getHeadquartersBuilding() const;
    Building* findHeadquartersBuilding() const { return headquartersBuilding; }
    Unit& getHeadquartersUnit() const;
    Unit* findHeadquartersUnit() const { return headquartersUnit; }
    // A replica loses its headquarters unit before the host's removal of the city arrives.
    void setHeadquartersUnit(Unit* next) { headquartersUnit = next; }
    const std::vector<Building*>& getBuildings() const { return buildings; }
    const std::vector<BuildingGroup*>& getBuildingGroups() const { return buildingGroups; }
    // In the order the city acquired them, so that every walk over them is the same on every
    // machine.
    const std::vector<Tile*>& getTiles() const { return tiles; }
    std::string getName() const override { return name; }
    Tile* getRallyPoint() const { return rallyPoint; }
    void setRallyPoint(Tile* next) { rallyPoint = next; }
    resource::CityResources& getResources() const { return *resources; }
    // What the computer player weighs for this city.
    ai::CityStrategy& getStrategy() const { return *strategy; }

    // Asserts "!tile.getCity()".
    void acquireTile(Tile& tile);
    // Once only; on an authoritative world the building joins the group of its type.
    void addBuilding(Building& building);
    void joinBuildingGroup(Building& building);
    void addBuildingGroup(BuildingGroup& group);
    void removeBuildingGroup(BuildingGroup& group);
    // Called by the leaving building.
    void removeBuilding(Building& building);

    std::uint32_t getPopulationRequired() const;
    // While one is open on a thread, that thread works out each city's getPopulationRequired
    // once and answers from it after: for reading many attributes of a city's buildings while
    // nothing changes, since every supply-scaled yield of every building asks for it, and it
    // walks every building of the city. Never open while a building is switched, built or
    // removed.
    class PopulationRequiredMemo {
    public:
        PopulationRequiredMemo();
        // One that knows the city's requirement already, worked out (on any thread) while nothing
        // has changed since.
        PopulationRequiredMemo(const City& city, std::uint32_t required);
        PopulationRequiredMemo(const PopulationRequiredMemo&) = delete;
        PopulationRequiredMemo& operator=(const PopulationRequiredMemo&) = delete;
        ~PopulationRequiredMemo();

    private:
        friend class City;
        PopulationRequiredMemo* outer;
        std::vector<std::pair<const City*, std::uint32_t>> known;
    };
    std::uint32_t getBuildingSlotsRemaining() const;
    BuildingGroup* getConstructionBuildingGroup() const;
    // The CityRadius total, truncated.
    std::uint32_t getRadius() const;
    bool hasBuildingOfType(const BuildingType& type) const;
    // Marks the city's tiles and their neighbours off the map's edge in lists by tile id with a
    // slot for every tile of the map.
    void addVisibleTiles(std::vector<std::uint8_t>& visible, std::vector<std::uint8_t>& explored) const;

    // 0 when unchanged; an empty name draws one from the faction's list. Renames the
    // headquarters unit (asserted).
    int setName(const std::string& next);
    void generateName();
    void setPreview(const Faction& faction, Tile& tile, Player& player);

    void onUpdated() override;
    // The player's test, and the population covers the payable's population cost.
    bool canAfford(const Payable& payable, const ModifierParameters& parameters) const override;
    // The player pays, then the city gives ceil(population cost x factor) people.
    void pay(const Payable& payable, const ModifierParameters& parameters, double factor) override;
    // The player's cost lines, then the population cost against the city's population.
    void addCostHint(HintBuilder& builder, const Payable& payable,
                     const ModifierParameters& parameters) const override;
    // The city's population covers a population cost (ceil(cost) people).
    bool canAffordPopulation(double populationCost) const;
    // Takes cost x factor people rounded away from 0 (a refund gives them back), never below 0
    // (a warning when clamped).
    void payPopulation(double populationCost, double factor);
    bool needsOrders() const override;
    void processTurn() override;
    void onOrderBegun() override;
    void onOrderCanceled(const Order& order) override;
    void onOrderEnded() override;
    void onOrderEnqueued(const Order& order) override;

    // The city type's modifiers, then its active traits'; neither its player's nor its
    // buildings'.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    void modify(Attribute& attribute) const override;

    // After the actor's part: pass 1 type, faction, name, resources; pass 2 buildings, groups,
    // tiles, headquarters, rally point and tile; reading pass 3 drops tiles another city owns.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    bool isRegistered() const;
    Building& addFoundingBuilding(const std::string& typeName);

    std::vector<Building*> buildings;
    std::vector<BuildingGroup*> buildingGroups;
    std::vector<Tile*> tiles;
    const Faction* faction = nullptr;
    Building* headquartersBuilding = nullptr;
    Unit* headquartersUnit = nullptr;
    std::string name;
    Tile* rallyPoint = nullptr;
    std::unique_ptr<resource::CityResources> resources;
    ComputerPlayers::CityStrategyPointer strategy;
    Tile* tile = nullptr;
};

} // namespace brennix::world
