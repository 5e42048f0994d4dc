#pragma once

#include "Brennix/World/Unit/Actor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {

class Building;
class City;
namespace resource {
class BuildingGroupResources;
}

// The buildings of one type in one city, acting together: the group, not the building, has the
// type's actions and the order queue. A city keeps one group per building type present; on an
// authoritative world only the city creates and deletes groups.
class BuildingGroup : public Actor {
public:
    // The group a city creates for a building of a new type. Asserts the building's "player",
    // "city" and "type", in that order.
    explicit BuildingGroup(Building& building);
    // For loading and previews; the player, if any.
    explicit BuildingGroup(World& world, Player* player = nullptr);
    ~BuildingGroup() override;

    // A preview inside a temporary scope, standing for the building's type in its city.
    void setPreview(Building& building);

    void addBuilding(Building& building);
    // False when the building is not in the group.
    bool removeBuilding(Building& building);
    const std::vector<Building*>& getBuildings() const { return buildings; }
    std::vector<Building*> getEnabledBuildings() const;
    Building* getBuildingUnderConstruction() const { return buildingUnderConstruction; }
    void setBuildingUnderConstruction(Building* next) { buildingUnderConstruction = next; }
    // Asserts "city".
    City& getCity() const;
    City* findCity() const { return city; }
    void setCity(City* next) { city = next; }
    resource::BuildingGroupResources& getResources() const { return *resources; }

    std::uint32_t getPopulationRequired() const;
    // The first building whose flag differs takes the value; at most one changes per call.
    void setBuildingEnabled(bool enabled);
    std::string getResourcesHint() const;

    // Groups of more than one action first, then by name in byte order.
    static bool isListedBefore(const BuildingGroup& a, const BuildingGroup& b);

    void onUpdated() override;
    bool needsOrders() const override;
    void onExecuteOrder(const Order& order) override;
    void onOrderBegun() override;
    void onOrderEnded() override;
    void onOrderCanceled(const Order& order) override;
    void onOrderEnqueued(const Order& order) override;
    void onOrderExecuted(const Order& order) override;

    // The first building's texts, asserting "!buildings.empty()"; they do not scale with the
    // number of buildings.
    std::string getCost() const override;
    std::string getUpkeep() const override;
    std::string getDetailedProperties() const override;

    // After the actor's part: pass 1 the type's name; pass 2 the buildings, the building under
    // construction and the city.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    bool isRegistered() const;

    Building* buildingUnderConstruction = nullptr;
    std::vector<Building*> buildings;
    City* city = nullptr;
    std::unique_ptr<resource::BuildingGroupResources> resources;
};

} // namespace brennix::world
