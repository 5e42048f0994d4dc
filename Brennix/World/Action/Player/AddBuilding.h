#pragma once

#include "Brennix/World/Type/Action.h"

#include <memory>

namespace brennix::world {
class BuildingType;
}

namespace brennix::world::action {

// The map tool that places a building of one type on a tile at once; every faction has one per
// building type, named "AddBuilding/" and the type's name.
class AddBuilding : public Action {
public:
    struct Data {
        const BuildingType* buildingType;
    };

    explicit AddBuilding(const BuildingType& type);
    // Shares the type record.
    AddBuilding(const AddBuilding& other);
    ~AddBuilding() override;

    // Runs at once, costs nothing and uses no charge.
    void execute(Tile* target) override;
    bool isValid(const Tile* target) const override;

    const BuildingType& getBuildingType() const { return *typeData->buildingType; }

private:
    std::shared_ptr<Data> typeData;
};

} // namespace brennix::world::action
