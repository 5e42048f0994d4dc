#pragma once

#include "Brennix/World/Action/City/Build.h"

#include <memory>

namespace brennix::world {
class BuildingType;
}

namespace brennix::world::action {

// Raises a building of one type on a tile of the group's city. The unfinished building stands
// in the world from the moment the order starts (it takes the tile's slots and every listener
// sees it), leaves with the order when it is cancelled and joins its city when it is done.
class ConstructBuilding : public Build {
public:
    struct Data {
        const BuildingType* buildingType = nullptr;
    };

    explicit ConstructBuilding(World& world);
    ConstructBuilding(const ConstructBuilding& other);
    ~ConstructBuilding() override;

    // The action's own reading, then the type joins what the required upgrade unlocks.
    void deserialize(const Node& node) override;
    using Build::deserialize;
    // "building"; the rest to the action's reader.
    void deserializeNode(const Node& node) override;

    // Asserts "data->buildingType".
    const BuildingType& getBuildingType() const;
    const Hintable& getBuildable() const override;
    const BuildableResource* findBuildableType() const override;
    std::string getDefaultIcon() const override;

    // The unfinished building on the order's tile becomes the group's building under
    // construction.
    void begin() override;
    // The unfinished building is removed from the world.
    void cancel() override;
    // The building is finished and joins its city; the headquarters unit is repaired by a sixth
    // of the building's production cost before pace and resource cost; then, in order, the
    // group goes idle, the notification, the building's update and BuildingConstructedMessage.
    void end() override;
    // A tile of the city with the slots free (or the tile of the order under way), and no
    // hostile unit on it. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // The building's value to the computer player (0 to use not at all). Asserts "targetTile".
    double getScore(const Tile* targetTile) const override;
    // The hint of the building the group would raise, as it would stand in the group's city.
    std::string getHint(const HintParameters& parameters) const override;
    // The city's tiles with building slots to spare, as the city's strategy lists them.
    void addOrders(ai::OrderAgent& agent) override;

private:
    std::shared_ptr<Data> typeData;
};

} // namespace brennix::world::action
